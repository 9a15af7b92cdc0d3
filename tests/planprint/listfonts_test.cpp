// The planning list on a machine without fonts of its own (fontconfig sees an empty font set):
// laid out in the shipped twin of Arial, its fields stand apart, measured on the laid-out page.
#include "planprint/planninglist.h"
#include "planprintfixture.h"
#include "report/generator.h"
#include "report/textmeasure.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace korvex;
using report::PageItem;

namespace {

class PlanningListFonts : public test::PlanPrintFixture {
protected:
    // Where a text of the page stands as printed, in mm from the paper's left edge.
    struct Extent {
        double left = 0;
        double right = 0;
    };
    Extent extent(const QString& text) {
        for (const PageItem& item : page.items) {
            if (item.kind != PageItem::Kind::Text || item.text != text)
                continue;
            const double w = measure.width(item.text, item.font);
            switch (item.align) {
            case report::Align::Right:
                return {item.rect.right() - w, item.rect.right()};
            case report::Align::Centre:
                return {item.rect.center().x() - w / 2, item.rect.center().x() + w / 2};
            case report::Align::Left:
                break;
            }
            return {item.rect.left(), item.rect.left() + w};
        }
        ADD_FAILURE() << "no text " << text.toStdString() << " on the page";
        return {};
    }
    QString date(QDate d) const { return QLocale().toString(d, QLocale::ShortFormat); }

    report::TextMeasure measure;
    report::Page page;
};

TEST_F(PlanningListFonts, FieldsStandApartInTheShippedFont) {
    test::IsoDates iso; // ten characters a date, the widest short format
    const QDate from(2008, 8, 1);
    const QDate to(2008, 8, 31);
    addRow("Fire doors", QDate(2008, 8, 28), 1, "Week", QDate(2008, 8, 30));
    prepare();
    printAll(from, to);
    report::Report list = planprint::planningListReport(
        scheduleM, {"Acme Inspections Ltd", folder.path(), clock.today()});
    report::ReportGenerator generator(
        list, planprint::planningListParameters({planprint::PrintRange::AllEvents, from, to}));
    generator.runToEnd();
    ASSERT_EQ(generator.pageCount(), 1);
    page = generator.pages().at(0);
    EXPECT_EQ(QFontInfo(report::TextMeasure::qfont(list.font)).family(), "Liberation Sans");

    const double bandLeft = list.margins.left();
    const double bandRight = list.pageSize.width() - list.margins.right();
    // The short line between the dates of the heading.
    double lineLeft = 0;
    double lineRight = 0;
    for (const PageItem& item : page.items)
        if (item.kind == PageItem::Kind::Line && item.line.dy() == 0 && item.line.length() < 10) {
            lineLeft = item.line.x1();
            lineRight = item.line.x2();
        }
    ASSERT_GT(lineLeft, bandLeft);

    // Each pair stands in this order on its line, apart.
    const QList<QPair<Extent, Extent>> pairs{
        {extent(date(from)), {lineLeft, lineRight}},
        {{lineLeft, lineRight}, extent(date(to))},
        {extent(date(to)), extent("Printed")},
        {extent("Printed"), extent(date(clock.today()))},
        {extent(date(QDate(2008, 8, 28))), extent(date(QDate(2008, 9, 4)))},
        {extent(date(QDate(2008, 9, 4))), extent("Fire doors")}};
    for (int i = 0; i < pairs.size(); ++i)
        EXPECT_LT(pairs[i].first.right, pairs[i].second.left) << "pair " << i;
    for (const QString& last : {date(clock.today()), date(QDate(2008, 8, 30))})
        EXPECT_LE(extent(last).right, bandRight + 1e-6) << last.toStdString() << " in the band";
}

} // namespace
