/*
 * Turns a checklist table into a report definition: A4 page setup, a row source over the table
 * handle, and bands whose elements are placed by fixed coordinates. Both entry points clear the
 * error, read the logo, and only then build the layout, returning null with the error filled in
 * when a step fails. The test print works on the handle its caller passes in. The checklist print
 * opens a handle of its own and keeps it in the same object as the report, so the two live equally
 * long.
 */
#include "checklists/checklistreports.h"

#include "checklists/listfields.h"
#include "report/tablerows.h"
#include "store/catalogue.h"

namespace korvex::checklists {

using report::Arial10;
using report::Arial12;
using report::Arial14Bold;
using report::Band;
using report::Element;

namespace {

const QString Title = QStringLiteral("Checklist");

// QMarginsF takes left, top, right, bottom. With 25 on the left and 15 on the right, 210 - 40 =
// 170 mm of width remain for the bands, and the element positions in both layouts have to stay
// within that. Only the top and bottom margins differ between the two prints.
report::Report a4(double top, double bottom) {
    report::Report r;
    r.pageSize = QSizeF(210, 297);
    r.margins = QMarginsF(25, top, 15, bottom);
    r.font = Arial10;
    return r;
}

// The test print: title with "Test print:", one caption, and each item as its number and
// Object with the Check wrapped below.
report::Report testListLayout(store::Table& list, const QImage& logo,
                              const report::HeaderInputs& header) {
    report::Report r = a4(10, 10);
    r.name = QStringLiteral("qrTestlista");
    r.rows = report::tableRows(list);
    r.printDate = header.today;

    // The band height has to cover its lowest element: the logo ends at 2.65 + 25 = 27.65, under
    // 31.75.
    Band title{QStringLiteral("QRBand1"), 31.75, true, {}};
    Element logga = Element::picture(QStringLiteral("Logga"), 2.65, 2.65, 50, 25);
    logga.image = logo;
    title.add(logga);
    title.add(Element::label(QStringLiteral("QRLabel1"), Title)
                  .atTop(2.65)
                  .centred()
                  .withFont(Arial14Bold));
    title.add(
        report::companyName(QStringLiteral("qrlForetag"), header.companyName, 10.58, Arial12));
    title.add(Element::label(QStringLiteral("qrlTestutskrift"), QStringLiteral("Test print:"))
                  .at(66.15, 21.17)
                  .withFont(Arial12));
    title.add(Element::printDate(QStringLiteral("QRSysData1")).atTop(23.81).rightAligned());
    r.titleBand = title;

    // Called header2 because the parameter header, with the company name and the date, already has
    // that name in this scope.
    Band header2{QStringLiteral("QRBand2"), 10.58, false, {}};
    header2.add(Element::label(QStringLiteral("qrlPunkt"), QStringLiteral("Item")).at(1.32, 5.29));
    r.columnHeader = header2;

    Band detail{QStringLiteral("QRBand3"), 16.67, false, {}};
    detail.add(Element::itemNumber(QStringLiteral("QRExpr1")).at(1.32, 2.65));
    detail.add(Element::field(QStringLiteral("qrtTyp"), fields::Object).at(16.67, 2.65));
    // The wrapped text starts at 9.26 and is 159.01 wide, so it ends at 168.27, just under the
    // available 170.
    detail.add(
        Element::field(QStringLiteral("qrtText"), fields::Check).at(9.26, 7.94).wrapped(159.01));
    r.detail = detail;
    r.detailLinkedToHeader = true;

    Band footer{QStringLiteral("QRBand4"), 10.58, false, {}};
    footer.add(Element::pageNumber(QStringLiteral("QRExpr2")).atTop(3.97).rightAligned());
    r.pageFooter = footer;
    return r;
}

// The checklist print: title with the list name, captions "Item" and "checked", and each item
// with a line to sign beside its Check.
void checklistLayout(report::Report& r, store::Table& list, const QString& listName,
                     const QImage& logo, const report::HeaderInputs& header) {
    // This assignment replaces the whole report, so it has to come first: anything set on r
    // earlier would be lost. The report is filled in place because it is a member of the
    // ChecklistPrint that also holds the table.
    r = a4(15, 15);
    r.name = QStringLiteral("qrListUt");
    r.rows = report::tableRows(list);
    r.printDate = header.today;

    Band title{QStringLiteral("TitleBand1"), 31.75, true, {}};
    Element logga = Element::picture(QStringLiteral("Logga"), 2.65, 2.65, 50.01, 24.87);
    logga.image = logo;
    title.add(logga);
    title.add(Element::label(QStringLiteral("QRLabel7"), Title)
                  .atTop(4.50)
                  .centred()
                  .withFont(Arial14Bold));
    title.add(report::companyName(QStringLiteral("qrlCompany"), header.companyName, 6.35, Arial12));
    title.add(Element::label(QStringLiteral("Rondlabel"), listName)
                  .atTop(17.73)
                  .centred()
                  .withFont(Arial12));
    title.add(Element::printDate(QStringLiteral("QRSysData2"))
                  .atTop(19.05)
                  .rightAligned()
                  .withFont(Arial10));
    r.titleBand = title;

    Band columns{QStringLiteral("ColumnHeaderBand1"), 10.58, true, {}};
    columns.add(Element::label(QStringLiteral("QRLabel3"), QStringLiteral("Item")).at(0, 4.23));
    columns.add(
        Element::label(QStringLiteral("QRLabel4"), QStringLiteral("checked")).at(135.47, 4.23));
    r.columnHeader = columns;

    Band detail{QStringLiteral("DetailBand1"), 17.99, false, {}};
    detail.add(Element::itemNumber(QStringLiteral("QRExpr1")).at(0, 2.12));
    detail.add(Element::field(QStringLiteral("QRDBText1"), fields::Object).at(14.55, 2.65));
    // The Check text is narrower here than in the test print to leave room for the signing line:
    // it ends at 9.00 + 128.32 = 137.32 and the line starts at 139.96. Widening the text or moving
    // the line left uses up that gap of 2.64.
    detail.add(
        Element::field(QStringLiteral("Punkt"), fields::Check).at(9.00, 10.05).wrapped(128.32));
    detail.add(Element::label(QStringLiteral("QRLabel5"), QStringLiteral("______________"))
                   .at(139.96, 10.05));
    r.detail = detail;

    Band footer{QStringLiteral("PageFooterBand1"), 10.58, false, {}};
    footer.add(Element::pageNumber(QStringLiteral("QRExpr2")).atTop(2.65).rightAligned());
    r.pageFooter = footer;
}

} // namespace

std::unique_ptr<report::Report>
testListReport(store::Table& dbLista, const report::HeaderInputs& header, PrintError& error) {
    error = PrintError();
    // Tested before the logo is read, so a missing list is reported as NoOpenList even when the
    // logo is missing too.
    if (dbLista.tableName().isEmpty()) {
        error = {PrintError::Kind::NoOpenList, QStringLiteral("No open list")};
        return nullptr;
    }
    QString logoError;
    const QImage logo = report::readLogo(header.databasesFolder, &logoError);
    // A null image is the sign of failure; logoError then holds the text for the user.
    if (logo.isNull()) {
        error = {PrintError::Kind::Logo, logoError};
        return nullptr;
    }
    return std::make_unique<report::Report>(testListLayout(dbLista, logo, header));
}

std::unique_ptr<ChecklistPrint>
checklistPrint(const QString& listFile, const report::HeaderInputs& header, PrintError& error) {
    error = PrintError();
    QString logoError;
    const QImage logo = report::readLogo(header.databasesFolder, &logoError);
    if (logo.isNull()) {
        error = {PrintError::Kind::Logo, logoError};
        return nullptr;
    }
    auto print = std::make_unique<ChecklistPrint>();
    const QString listName = store::listName(listFile);
    // The handle configured here is the member itself, inside the heap object. Its address stays
    // the same when the unique_ptr is returned, so the row source built over it below is not tied
    // to a local variable.
    store::Table& t = print->dbListut;
    t.setTableName(listFile);
    t.setIndexName(listName);
    t.setOpenMode(store::Table::OpenMode::ReadOnly);
    try {
        t.open();
    } catch (const store::DbError& e) {
        // Only table engine errors become a PrintError; other exceptions pass through to the
        // caller. On either way out the unique_ptr destroys the half-made print together with its
        // handle.
        error = {PrintError::Kind::List, e.message()};
        return nullptr;
    }
    checklistLayout(print->qrListUt, t, listName, logo, header);
    return print;
}

} // namespace korvex::checklists
