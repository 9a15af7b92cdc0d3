/*
 * Builds two reports, one for a single inspection record and one listing open defects. Both start
 * from a4, get their title band, column header and page footer from the shared helpers, and lay
 * out their own detail band. The data goes along as a ListRows, from which the detail elements
 * fetch values by field name. The keys of the row hashes must therefore equal the names given to
 * Element::field.
 */
#include "inspections/recordreports.h"

#include "inspections/recordfields.h"


namespace korvex::inspections {

using report::Arial10;
using report::Arial12;
using report::Arial14Bold;
using report::Band;
using report::Element;
using report::shortDate;

namespace {

// Rows held in memory, one hash of field values each.
class ListRows final : public report::RowSource {
public:
    explicit ListRows(QList<QVariantHash> rows) : m_rows(std::move(rows)) {}
    // Going back to the first row lets the same rows be walked more than once.
    void begin() override { m_at = 0; }
    bool atEnd() const override { return m_at >= m_rows.size(); }
    // Valid only while atEnd is false, since the list is indexed without a check. A field missing
    // from the row gives an invalid QVariant.
    QVariant value(const QString& field) const override { return m_rows[m_at].value(field); }
    void next() override { ++m_at; }
    int count() const override { return int(m_rows.size()); }
    void end() override {}

private:
    QList<QVariantHash> m_rows;
    qsizetype m_at = 0;
};

// The common header: the logo, the title, the company and the date of printing.
Band titleBand(const QString& title, const QImage& logo, const report::HeaderInputs& header,
               double height) {
    Band band{QStringLiteral("TitleBand"), height, true, {}};
    Element logoBox = Element::picture(QStringLiteral("Logo"), 2.65, 2.65, 50, 25);
    logoBox.image = logo;
    band.add(logoBox);
    band.add(
        Element::label(QStringLiteral("Title"), title).atTop(4.5).centred().withFont(Arial14Bold));
    band.add(Element::label(QStringLiteral("Company"), header.companyName)
                 .atTop(6.35)
                 .rightAligned()
                 .withFont(Arial12));
    band.add(Element::printDate(QStringLiteral("PrintDate")).atTop(19.05).rightAligned());
    return band;
}

// Sets only what both reports share, with a left margin of 20 and 15 on the other sides. The
// caller still has to fill in the print date, the bands and the rows.
report::Report a4(const QString& name, const QString& title) {
    report::Report r;
    r.name = name;
    r.title = title;
    r.margins = QMarginsF(20, 15, 15, 15);
    r.font = Arial10;
    return r;
}

// Each pair is a caption and its left edge. The caption also forms the element's name, for
// instance CaptionObject, so captions within one header should differ to keep the names distinct.
Band columnHeader(const QList<QPair<QString, double>>& captions) {
    Band band{QStringLiteral("ColumnHeader"), 8, true, {}};
    for (const auto& [caption, left] : captions)
        band.add(Element::label(QStringLiteral("Caption") + caption, caption).at(left, 2));
    return band;
}

// An empty signature leaves that label out, as in the list of open defects; the page number is
// added either way.
Band pageFooter(const QString& signature) {
    Band band{QStringLiteral("PageFooter"), 14, false, {}};
    if (!signature.isEmpty())
        band.add(Element::label(QStringLiteral("Signature"), signature).at(0, 3));
    band.add(Element::pageNumber(QStringLiteral("PageNumber")).atTop(8).rightAligned());
    return band;
}

} // namespace

// end may be invalid or equal to the start for an occurrence of one day. The findings are copied
// into the report, which does not refer to rec afterwards.
report::Report recordReport(const InspectionRecord& rec, QDate end, const QImage& logo,
                            const report::HeaderInputs& header) {
    report::Report r =
        a4(QStringLiteral("qrInspectionRecord"), QStringLiteral("Inspection record"));
    // The printed date comes from the caller's header inputs and not from the clock.
    r.printDate = header.today;
    Band title = titleBand(QStringLiteral("Inspection record"), logo, header, 62);
    // Both dates are printed, joined by a dash, only when end is valid and differs from the start;
    // otherwise the start stands alone.
    const QString dates = end.isValid() && end != rec.start
                              ? shortDate(rec.start) + QStringLiteral(" - ") + shortDate(end)
                              : shortDate(rec.start);
    const QList<QPair<QString, QString>> lines{
        {QStringLiteral("Event"), rec.event},
        {QStringLiteral("Dates"), dates},
        {QStringLiteral("Checklist"), rec.checklist},
        {QStringLiteral("Inspector"), rec.inspector},
        {QStringLiteral("Done"), shortDate(rec.done) + QStringLiteral("   ") + rec.state}};
    // The lines start below the common header and lie 5 apart: 31, 36, 41, 46 and 51. That leaves
    // top at 56 for the remarks, inside the band's height of 62. A further line here would push
    // the remarks to 61, so the height would have to grow with it.
    double top = 31;
    for (const auto& [caption, value] : lines) {
        title.add(Element::label(caption, caption + QLatin1Char(':')).at(0, top));
        title.add(Element::label(caption + QStringLiteral("Value"), value).at(25, top));
        top += 5;
    }
    // The remarks start at 25 like the other values, and wrapping at the band's width less 25
    // makes them end at its right edge. Without remarks the caption is left out too.
    if (!rec.remarks.isEmpty()) {
        title.add(Element::label(QStringLiteral("Remarks"), QStringLiteral("Remarks:")).at(0, top));
        title.add(Element::label(QStringLiteral("RemarksValue"), rec.remarks)
                      .at(25, top)
                      .wrapped(r.bandWidth() - 25));
    }
    // The band is copied into the report here, so anything added to title after this would not be
    // printed.
    r.titleBand = title;
    // These left edges are repeated in the detail band below; a column has to be moved in both
    // places to stay under its caption.
    r.columnHeader = columnHeader({{QStringLiteral("Item"), 0},
                                   {QStringLiteral("Object"), 10},
                                   {QStringLiteral("Check"), 55},
                                   {QStringLiteral("Result"), 115},
                                   {QStringLiteral("Note"), 132}});
    // The wrap widths leave a gap of 2 before the next column: Object runs from 10 to 53 with
    // Check at 55, and Check runs from 55 to 113 with Result at 115.
    Band detail{QStringLiteral("Detail"), 7, false, {}};
    detail.add(Element::itemNumber(QStringLiteral("ItemNumber")).at(0, 1.5));
    detail.add(Element::field(QStringLiteral("Object"), fields::Object).at(10, 1.5).wrapped(43));
    detail.add(Element::field(QStringLiteral("Check"), fields::Check).at(55, 1.5).wrapped(58));
    detail.add(Element::field(QStringLiteral("Result"), fields::Result).at(115, 1.5));
    detail.add(Element::field(QStringLiteral("Note"), fields::Note).at(132, 1.5).wrapped(43));
    r.detail = detail;
    r.detailLinkedToHeader = true;
    r.pageFooter =
        pageFooter(QStringLiteral("Inspector's signature: ______________________________"));
    // One row for each finding, in the order of the record. The keys are the same constants as in
    // the detail elements above; a record without findings gives an empty source.
    QList<QVariantHash> rows;
    for (const Finding& f : rec.findings)
        rows.append({{fields::Object, f.object},
                     {fields::Check, f.check},
                     {fields::Result, f.result},
                     {fields::Note, f.note}});
    // The shared pointer keeps the rows alive with the report after this function returns.
    r.rows = std::make_shared<ListRows>(rows);
    return r;
}

report::Report openDefectsReport(const QList<OpenDefect>& defects, const QImage& logo,
                                 const report::HeaderInputs& header) {
    // The same construction as recordReport, but the title band holds only the common header and
    // needs about half the height.
    report::Report r = a4(QStringLiteral("qrOpenDefects"), QStringLiteral("Open defects"));
    r.printDate = header.today;
    r.titleBand = titleBand(QStringLiteral("Open defects"), logo, header, 31.75);
    // Serves as the element's name, its field and the key in the rows, so the three cannot drift
    // apart. The caption above the column is the shorter Days.
    const QString days = QStringLiteral("Days open");
    r.columnHeader = columnHeader({{fields::Event, 0},
                                   {fields::Done, 35},
                                   {fields::Object, 55},
                                   {fields::Check, 88},
                                   {fields::Note, 123},
                                   {QStringLiteral("Days"), 158}});
    // The left edges match the captions above, and the wrapped columns again stop 2 short of the
    // next one: Event ends at 33 before Done at 35, Object at 86 before Check at 88, Check at 121
    // before Note at 123, and Note at 156 before the days at 158.
    Band detail{QStringLiteral("Detail"), 7, false, {}};
    detail.add(Element::field(fields::Event, fields::Event).at(0, 1.5).wrapped(33));
    detail.add(Element::field(fields::Done, fields::Done).at(35, 1.5));
    detail.add(Element::field(fields::Object, fields::Object).at(55, 1.5).wrapped(31));
    detail.add(Element::field(fields::Check, fields::Check).at(88, 1.5).wrapped(33));
    detail.add(Element::field(fields::Note, fields::Note).at(123, 1.5).wrapped(33));
    detail.add(Element::field(days, days).at(158, 1.5));
    r.detail = detail;
    r.detailLinkedToHeader = true;
    r.pageFooter = pageFooter({});
    // The defects are printed in the order in which the caller lists them; nothing is sorted or
    // left out here.
    QList<QVariantHash> rows;
    for (const OpenDefect& d : defects)
        rows.append({{fields::Event, d.event},
                     {fields::Done, d.done},
                     {fields::Object, d.object},
                     {fields::Check, d.check},
                     {fields::Note, d.note},
                     {days, d.daysOpen}});
    r.rows = std::make_shared<ListRows>(rows);
    return r;
}

} // namespace korvex::inspections
