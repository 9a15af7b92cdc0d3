/*
 * Builds the printed planning list as a report definition: a title band, a band of column headings
 * and a detail band on a portrait A4 page. planningListReport settles the layout, the row source
 * and the logo once, while planningListParameters supplies the dates and the range caption for
 * each print. The two meet in the parameter names From, To and Selection, so both must use the
 * same constants.
 */
#include "planprint/planninglist.h"

#include "report/tablerows.h"
#include "scheduling/schedulefields.h"


namespace korvex::planprint {

using report::Arial10;
using report::Arial12Bold;
using report::Arial14Bold;
using report::Band;
using report::Element;
using report::shortDate;

namespace f = scheduling::fields;

namespace {

const QString From = QStringLiteral("From");
const QString To = QStringLiteral("To");
const QString Selection = QStringLiteral("Selection");

// The column a date or a short text takes: as wide as its text.
Element column(const QString& name, const QString& field, double left) {
    return Element::field(name, field).at(left, 2.6);
}

// The fixed width keeps the dates clear of the dash between them: From runs from 64.6 to 83.1, the
// line from 85.7 to 92.3, and To starts at 96.3.
Element dateLabel(const QString& name, const QString& parameter, double left) {
    Element e = Element::parameter(name, parameter).at(left, 20.4);
    e.width = 18.5;
    return e;
}

} // namespace

report::Report planningListReport(store::Table& scheduleM, const report::HeaderInputs& header) {
    report::Report r;
    r.name = QStringLiteral("qrPlanutskriftLista");
    r.pageSize = QSizeF(210, 297);
    // The wider left margin leaves 210 - 25 - 10 = 175 mm for the columns.
    r.margins = QMarginsF(25, 10, 10, 10);
    r.font = Arial10;
    r.rows = report::tableRows(scheduleM);
    r.printDate = header.today;

    // The logo sets the height needed here: it ends at 2.6 + 25.9 = 28.5.
    Band title{QStringLiteral("TitleBand"), 30.4, true, {}};
    Element logga = Element::picture(QStringLiteral("Logga"), 2.6, 2.6, 50.0, 25.9);
    // Without a logo the list still prints, with everything else on it.
    logga.image = report::readLogo(header.databasesFolder, nullptr);
    title.add(logga);
    title.add(Element::label(QStringLiteral("qrlRubrik"), QStringLiteral("Planning"))
                  .atTop(2.6)
                  .centred()
                  .withFont(Arial14Bold));
    title.add(report::companyName(QStringLiteral("qrlForetagsnamn"), header.companyName, 9.5,
                                  Arial12Bold));
    title.add(Element::parameter(QStringLiteral("qrlUrval"), Selection).atTop(12.4).centred());
    title.add(dateLabel(QStringLiteral("qrlFrom"), From, 64.6));
    title.add(Element::line(QStringLiteral("QRShape1"), 85.7, 22.2, 85.7 + 6.6, 22.2));
    title.add(dateLabel(QStringLiteral("qrlTom"), To, 96.3));
    title.add(
        Element::label(QStringLiteral("qrlUtskrivet"), QStringLiteral("Printed")).at(141.0, 21.2));
    title.add(Element::printDate(QStringLiteral("QRSysData1")).atTop(21.2).rightAligned());
    r.titleBand = title;

    // Headings and detail fields have their own left positions, such as 23.5 and 22.5 for the end
    // date, so moving a column means changing both bands.
    Band columns{QStringLiteral("QRBand1"), 9.3, false, {}};
    const auto heading = [&](const char* name, const char* text, double left) {
        columns.add(Element::label(QLatin1String(name), QLatin1String(text)).at(left, 1.9));
    };
    heading("QRLabel2", "Start date", 2.4);
    heading("QRLabel3", "End date", 23.5);
    heading("QRLabel4", "Event", 44.7);
    heading("QRLabel5", "Checklist", 99.0);
    heading("QRLabel6", "Finished", 154.5);
    r.columnHeader = columns;

    Band detail{QStringLiteral("QRBand2"), 10.6, false, {}};
    detail.add(column(QStringLiteral("qrdbStartdatum"), f::StartDate, 1.3));
    detail.add(column(QStringLiteral("qrdbSlutdatum"), f::EndDate, 22.5));
    // The two long texts wrap within their columns: Event ends at 47.6 + 50.3 = 97.9, before
    // Checklist at 100.5, which in turn ends at 150.8, before Finished at 154.8.
    detail.add(column(QStringLiteral("qrdbHandelse"), f::Event, 47.6).wrapped(50.3));
    detail.add(column(QStringLiteral("qrdbChecklista"), f::Checklist, 100.5).wrapped(50.3));
    detail.add(column(QStringLiteral("qrdbAvslutat"), f::Finished, 154.8));
    r.detail = detail;

    return r;
}

// Takes the values from choice at the time of the call, so one report can be printed again with
// other dates.
report::Parameters planningListParameters(const PrintChoice& choice) {
    return {{From, shortDate(choice.from)},
            {To, shortDate(choice.to)},
            {Selection, rangeCaption(choice.range)}};
}

} // namespace korvex::planprint
