/*
 * Paints charts into images to check their pixels, and checks the layout that turns dates and
 * lines into places on the chart. The fixture shares bars, a view on them and a style; tests
 * change these, and render() and layout() then read them anew, so places from the layout fit the
 * image. A second, parameterised test lays out date labels for a screen or a printed page and
 * checks that they stay whole and apart.
 */
#include "chart/chartpage.h"
#include "chart/datelabels.h"
#include "chart/ganttlayout.h"
#include "chart/ganttpainter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>
#include <limits>

using namespace korvex::chart;

namespace {

class ChartPainter : public ::testing::Test {
protected:
    void SetUp() override {
        view.setDateRange(QDate(2006, 1, 1), QDate(2006, 12, 31));
        bars.setBars({Bar{QDate(2006, 3, 1), QDate(2006, 5, 1), 1, "Pumps", QColor(0xFF0000)},
                      Bar{QDate(2006, 6, 1), QDate(2006, 9, 1), 2, "Fans", QColor(0x008000)}});
    }

    QImage render(GanttPainter& painter) const {
        QImage image(800, 400, QImage::Format_RGB32);
        // Black shows up whatever the painter leaves untouched, so a white pixel in the tests must
        // have come from painting.
        image.fill(Qt::black);
        QPainter p(&image);
        painter.paint(p, image.rect(), view);
        return image;
    }
    // Uses a new painter each time, so nothing kept from an earlier paint can reach the image.
    // That makes it the reference for a painter that is used again.
    QImage render() const {
        GanttPainter painter(style);
        return render(painter);
    }

    // The area has to match the 800 by 400 image in render(), or middleOf() would point at the
    // wrong pixels.
    GanttLayout layout() const { return GanttLayout(view, style, QRectF(0, 0, 800, 400)); }
    QPoint middleOf(int index) const {
        return layout().barRect(bars.bar(index)).center().toPoint();
    }

    GanttBars bars;
    // The view is built on bars and sees later changes to them, so bars must stay declared before
    // it.
    GanttView view{bars};
    GanttStyle style;
};

TEST_F(ChartPainter, BarPixelsHaveTheBarsColour) {
    const QImage image = render();
    EXPECT_EQ(image.pixelColor(middleOf(0)), QColor(0xFF0000));
    EXPECT_EQ(image.pixelColor(middleOf(1)), QColor(0x008000));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white)); // white background
}

TEST_F(ChartPainter, BarOutOfViewIsNotDrawn) {
    view.setDateRange(QDate(2006, 6, 15), QDate(2006, 12, 31));
    const QImage image = render();
    QRectF red = layout().barRect(bars.bar(0));
    EXPECT_LT(red.right(), layout().plot().left());
    // The whole image is searched, not just the plot, so red that spills over the axis labels is
    // caught too.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            ASSERT_NE(image.pixelColor(x, y), QColor(0xFF0000)) << x << "," << y;
}

TEST_F(ChartPainter, HitTestFindsTheBar) {
    // The local variable hides the member function of the same name, hence this->.
    const GanttLayout layout = this->layout();
    EXPECT_EQ(layout.barAt(middleOf(0)), 0);
    EXPECT_EQ(layout.barAt(middleOf(1)), 1);
    // Between the bars, and on the axis labels, there is none.
    const QPointF between(layout.xOf(dayValue(QDate(2006, 5, 15))), layout.yOf(1));
    EXPECT_EQ(layout.barAt(between), -1);
    EXPECT_EQ(layout.barAt(QPointF(2, layout.yOf(1))), -1);
}

TEST_F(ChartPainter, FlatChartWithTitleAndAutomaticAxis) {
    style.title = QStringLiteral("Planning");
    style.depth3D = false;
    style.dateLabels = DateLabelRule::Automatic;
    // The axis now runs from 1 March to 1 September, which moves the bars; middleOf() follows
    // because it makes a new layout at each call.
    view.setDateAxisAutomatic();
    const QImage image = render();
    const GanttLayout layout = this->layout();
    EXPECT_GT(layout.plot().top(), 0);
    EXPECT_EQ(layout.depth(), 0);
    EXPECT_EQ(image.pixelColor(middleOf(0)), QColor(0xFF0000));
}

TEST_F(ChartPainter, EmptyChartPaintsBackground) {
    bars.clear();
    const QImage image = render();
    EXPECT_EQ(image.pixelColor(400, 200), QColor(Qt::white));
}

// A painter keeps the line labels it laid out; after new bars or a new style it draws exactly
// what a new painter draws.
TEST_F(ChartPainter, KeptLabelsFollowTheBarsAndTheStyle) {
    GanttPainter kept(style);
    // This first paint gives the painter labels to keep; without it the comparisons below could
    // not show stale ones.
    render(kept);
    bars.setBars({Bar{QDate(2006, 3, 1), QDate(2006, 5, 1), 1, "Ventilation", QColor(0xFF0000)},
                  Bar{QDate(2006, 6, 1), QDate(2006, 9, 1), 2, "Doors", QColor(0x008000)}});
    EXPECT_EQ(render(kept), render());
    style.lineLabelFont.setPixelSize(20);
    kept.setStyle(style);
    EXPECT_EQ(render(kept), render());
    GanttBars others; // other bars, changed as often as the ones painted last
    // Brings both revision numbers level, so the number alone cannot tell the two sets apart. The
    // painter must also notice that the view now shows a different GanttBars, or it would draw the
    // labels "Ventilation" and "Doors" here.
    while (others.revision() < bars.revision())
        others.setBars({Bar{QDate(2006, 3, 1), QDate(2006, 5, 1), 1, "Pumps", QColor(0xFF0000)}});
    GanttView otherView(others);
    otherView.setDateRange(QDate(2006, 1, 1), QDate(2006, 12, 31));
    // QImage leaves new pixels uninitialised, so the two images can be equal only if the painter
    // covers the whole area.
    QImage fresh(800, 400, QImage::Format_RGB32);
    QImage again(800, 400, QImage::Format_RGB32);
    {
        QPainter p(&fresh);
        GanttPainter(style).paint(p, fresh.rect(), otherView);
    }
    {
        QPainter p(&again);
        kept.paint(p, again.rect(), otherView);
    }
    EXPECT_EQ(again, fresh);
}

// A chart whose automatic axis runs from first to last, drawn on a screen width pixels wide,
// or (width 0) printed on an A4 landscape page.
struct LabelCase {
    // Becomes the last part of the test's name, so it must be unique and hold only characters that
    // gtest accepts there.
    const char* name;
    DateLabelRule rule;
    QDate first;
    QDate last;
    int width;
};

// gtest finds this function through the namespace of LabelCase, so it must stay beside the type;
// failures then show the case's name instead of its raw bytes.
void PrintTo(const LabelCase& c, std::ostream* out) {
    *out << c.name;
}

class ChartDateLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ChartDateLabels, EveryLabelShownStandsWholeInsideTheChart) {
    const LabelCase& c = GetParam();
    GanttBars bars;
    GanttView view{bars};
    GanttStyle style;
    style.title = QStringLiteral("Planning");
    style.depth3D = false;
    style.dateLabels = c.rule;
    style.dateLabelFont = QFont(QStringLiteral("Arial"), 8);
    style.lineLabelFont = QFont(QStringLiteral("Arial"), 8);
    // No bars are set yet, but the axis follows them: after setBars it runs from c.first, where
    // the first bar starts, to c.last, where the second ends.
    view.setDateAxisAutomatic();
    // The last bar ends on the axis's last day.
    bars.setBars({Bar{c.first, c.first.addDays(c.first.daysTo(c.last) / 2), 1, "Fire doors",
                      QColor(Qt::green)},
                  Bar{c.last.addDays(-5), c.last, 2, "Pumps", QColor(Qt::red)}});

    // Keeps the image valid when the width is 0, since a QImage without width is null.
    QImage screen(std::max(c.width, 1), 300, QImage::Format_RGB32);
    // Nothing is drawn on this writer. It serves as the device for measuring text at 1200 dots per
    // inch, where 8 points come to about 133 units.
    QPdfWriter printer(QStringLiteral("/dev/null"));
    printer.setResolution(1200);
    const QPaintDevice* device = &screen;
    GanttStyle drawn = style;
    QRectF area(0, 0, c.width, 300);
    if (c.width == 0) {
        // Converts the page from millimetres to device units: 297 mm become about 14,031 and 210
        // mm about 9,921.
        const QRectF paper(0, 0, 297 / 25.4 * 1200, 210 / 25.4 * 1200);
        ChartOnPage page = chartOnPage(paper, 1200, PageMargins{}, style);
        // The page's style and area belong together, so both replace the screen's, along with the
        // device.
        drawn = page.style;
        area = page.area;
        device = &printer;
    }
    // The layout and the font metrics must share one style and one device; otherwise text measured
    // in screen pixels would be set against page units.
    const GanttLayout layout(view, drawn, area, device);
    const QList<DateTick> ticks =
        layoutDateTicks(layout, QFontMetricsF(drawn.dateLabelFont, device));
    ASSERT_FALSE(ticks.isEmpty());
    // Holds the right edge of the last label shown. Starting at minus infinity lets the first
    // label pass wherever it begins.
    double right = -std::numeric_limits<double>::infinity();
    for (const DateTick& tick : ticks) {
        EXPECT_TRUE(tick.date >= c.first && tick.date <= c.last)
            << tick.date.toString().toStdString();
        // A tick may stand without a label; it has no text to check and must not move the right
        // edge.
        if (tick.text.isEmpty())
            continue;
        EXPECT_TRUE(area.contains(tick.box)) << tick.text.toStdString() << " whole";
        EXPECT_GT(tick.box.left(), right) << tick.text.toStdString() << " overlaps";
        right = tick.box.right();
    }
    // A label on the axis's last day is shown, centred under its tick.
    const DateTick& last = ticks.last();
    ASSERT_EQ(last.date.toString(), c.last.toString());
    EXPECT_FALSE(last.text.isEmpty());
    // The label must not be pushed left to fit into the chart, so the layout has to leave half its
    // width free beyond the last day.
    EXPECT_NEAR(last.box.center().x(), last.x, 0.01);
}

// DecadeNarrow is the tightest case, with ten years on 240 pixels, at most 24 for each. The
// MonthStarts cases begin in mid-month but end on the 1st, so the last day has a label under that
// rule too.
INSTANTIATE_TEST_SUITE_P(
    Chart, ChartDateLabels,
    ::testing::Values(
        LabelCase{"YearOnScreen", DateLabelRule::Automatic, {2026, 8, 1}, {2027, 7, 1}, 1000},
        LabelCase{"YearPrinted", DateLabelRule::Automatic, {2026, 8, 1}, {2027, 7, 1}, 0},
        LabelCase{"DaysOnScreen", DateLabelRule::Automatic, {2026, 3, 1}, {2026, 3, 14}, 900},
        LabelCase{"DecadeNarrow", DateLabelRule::Automatic, {2020, 1, 1}, {2030, 1, 1}, 240},
        LabelCase{
            "MonthStartsOnScreen", DateLabelRule::MonthStarts, {2006, 1, 15}, {2006, 7, 1}, 600},
        LabelCase{
            "MonthStartsPrinted", DateLabelRule::MonthStarts, {2006, 1, 15}, {2006, 7, 1}, 0}),
    [](const ::testing::TestParamInfo<LabelCase>& p) { return std::string(p.param.name); });

} // namespace
