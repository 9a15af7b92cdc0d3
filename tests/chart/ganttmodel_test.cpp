/*
 * Checks the arithmetic of GanttModel: which months get a label, how pans and zooms shift and
 * scale the two axes, and how bars are ordered and selected for a view. Dates on the axis are
 * numbers from dayValue and may carry part of a day. Pans and zooms work on the range left by the
 * call before, so the expected values within a test build on one another.
 */
#include "chart/ganttmodel.h"

#include <gtest/gtest.h>

using namespace korvex::chart;

namespace {

Bar bar(QDate start, QDate end, int line, const QString& label = QStringLiteral("E")) {
    return Bar{start, end, line, label, Qt::green};
}

TEST(ChartModel, MonthLabelsFollowTheAxisMinimum) {
    GanttModel model;
    // The minimum lies inside March, so the first label is 1 April. The maximum, 1 July, is itself
    // a month start and still gets its label: the upper end is included, the lower one is not.
    model.setDateRange(QDate(2006, 3, 15), QDate(2006, 7, 1));
    EXPECT_EQ(model.monthLabels(), (QList<QDate>{QDate(2006, 4, 1), QDate(2006, 5, 1),
                                                 QDate(2006, 6, 1), QDate(2006, 7, 1)}));
    EXPECT_EQ(GanttModel::dateLabelText(model.monthLabels().front()), "06-04-01");
    // A minimum on the 1st of a month gets no label of its own.
    model.setDateRange(QDate(2006, 4, 1), QDate(2006, 6, 30));
    EXPECT_EQ(model.monthLabels().front(), QDate(2006, 5, 1));
    // December must roll over into January of the next year.
    EXPECT_EQ(GanttModel::nextMonthLabel(QDate(2006, 12, 9)), QDate(2007, 1, 1));
}

TEST(ChartModel, MonthLabelsAfterAPartDayMinimum) {
    // Pans and zooms leave the minimum between two days: a label must still be later than it.
    GanttModel model;
    // Noon on 31 March is still before 1 April, so April keeps its label.
    model.setDateRange(AxisRange{dayValue(QDate(2006, 3, 31)) + 0.5, dayValue(QDate(2006, 6, 1))});
    EXPECT_EQ(model.monthLabels(),
              (QList<QDate>{QDate(2006, 4, 1), QDate(2006, 5, 1), QDate(2006, 6, 1)}));
    // The range now begins half a day after 1 April and ends half a day before 1 June, so both of
    // those labels fall outside and only May is left.
    model.setDateRange(
        AxisRange{dayValue(QDate(2006, 4, 1)) + 0.5, dayValue(QDate(2006, 6, 1)) - 0.5});
    EXPECT_EQ(model.monthLabels(), (QList<QDate>{QDate(2006, 5, 1)}));
}

// A pan moves the range by a tenth of its span: 360 days give 36, so two pans right add 72 to both
// ends and one pan left takes 36 off again.
TEST(ChartModel, TwoPansMoveTwentyPercent) {
    GanttModel model;
    model.setDateRange(AxisRange{1000, 1360});
    model.panRight();
    model.panRight();
    EXPECT_DOUBLE_EQ(model.dateRange().min, 1072);
    EXPECT_DOUBLE_EQ(model.dateRange().max, 1432);
    model.panLeft();
    EXPECT_DOUBLE_EQ(model.dateRange().min, 1036);
}

TEST(ChartModel, PanUpMakesTheLineAxisManual) {
    GanttModel model;
    model.setBars({bar(QDate(2006, 1, 1), QDate(2006, 1, 2), 1),
                   bar(QDate(2006, 1, 1), QDate(2006, 1, 2), 4)});
    EXPECT_EQ(model.lineRange(), (AxisRange{0.5, 4.5}));
    model.panUp();
    EXPECT_FALSE(model.isLineAxisAutomatic());
    EXPECT_DOUBLE_EQ(model.lineRange().min, 0.9);
    EXPECT_DOUBLE_EQ(model.lineRange().max, 4.9);
    model.panDown();
    model.panDown();
    EXPECT_DOUBLE_EQ(model.lineRange().min, 0.1);
}

// Zooming in takes a fifth of the span off each end, 360 to 216. Zooming out adds a fifth of the
// current, smaller span to each end, 216 to 302.4, so the two do not cancel out: 0.6 times 1.4 is
// 0.84.
TEST(ChartModel, ZoomInThenOutLeavesPointEightyFourOfTheSpan) {
    GanttModel model;
    model.setDateRange(AxisRange{1000, 1360});
    model.zoomIn();
    EXPECT_DOUBLE_EQ(model.dateRange().min, 1072);
    EXPECT_DOUBLE_EQ(model.dateRange().max, 1288);
    model.zoomOut();
    EXPECT_NEAR(model.dateRange().span(), 0.84 * 360, 1e-9);
    EXPECT_NEAR(model.lineRange().span(), 0.84 * 1.0, 1e-12); // the line axis zooms too
}

TEST(ChartModel, AutomaticDateAxisSpansTheBars) {
    GanttModel model;
    model.setBars({bar(QDate(2006, 5, 1), QDate(2006, 6, 1), 1),
                   bar(QDate(2006, 2, 1), QDate(2006, 3, 1), 2)});
    // The minimum has to come from the second bar and the maximum from the first, so neither one
    // bar nor the given order is enough to find the span.
    model.setDateAxisAutomatic();
    EXPECT_EQ(model.dateRange(),
              (AxisRange{dayValue(QDate(2006, 2, 1)), dayValue(QDate(2006, 6, 1))}));
}

TEST(ChartModel, BarsAreOrderedByStartAndLabelLines) {
    GanttModel model;
    model.setBars({bar(QDate(2006, 5, 1), QDate(2006, 6, 1), 2, "B"),
                   bar(QDate(2006, 2, 1), QDate(2006, 3, 1), 1, "A"),
                   bar(QDate(2006, 1, 1), QDate(2006, 1, 2), 2, "B")});
    EXPECT_EQ(model.bar(0).start, QDate(2006, 1, 1));
    // Three bars share two lines, and lines are what is counted.
    EXPECT_EQ(model.lineCount(), 2);
    EXPECT_EQ(model.lineLabel(1), "A");
    EXPECT_EQ(model.lineLabel(2), "B");
    EXPECT_EQ(model.lineLabel(3), "");
}

// Lines arrive one after another, each in start order; the model orders all bars by start and
// keeps the given order among equal starts, over a few days as over thousands of years.
class ChartModelOrder : public ::testing::TestWithParam<int> {};

TEST_P(ChartModelOrder, ByStartEqualStartsInTheGivenOrder) {
    const int stepDays = GetParam();
    const QDate first(2006, 1, 1);
    QList<Bar> bars;
    for (int line = 1; line <= 3; ++line)
        for (int k = 0; k < 4; ++k)
            bars << bar(first.addDays(qint64(k + line % 2) * stepDays), first.addDays(k * stepDays),
                        line, QString::number(line * 10 + k));
    QList<Bar> expected = bars;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Bar& a, const Bar& b) { return a.start < b.start; });
    GanttModel model;
    model.setBars(bars);
    EXPECT_EQ(model.bars(), expected);
    model.setBars(expected); // already in order
    EXPECT_EQ(model.bars(), expected);
}

// The last start lies four steps after the first: 4 days with the smallest step, 8,000,000 days or
// about 21,900 years with the largest. An ordering that works only over a narrow range of days
// fails on the last value.
INSTANTIATE_TEST_SUITE_P(Spans, ChartModelOrder, ::testing::Values(1, 7, 2000000));

TEST(ChartModel, ViewTouchesOnlyBarsInIt) {
    QList<Bar> bars;
    for (int line = 1; line <= 100; ++line)
        for (int k = 0; k < 50; ++k) {
            // Only k = 0 and k = 9 meet the week on each line: the first lasts 300 days, the other
            // starts 63 days into the year, on 4 March.
            const QDate start = QDate(2000, 1, 1).addDays(7 * k);
            bars.append(bar(start, start.addDays(k == 0 ? 300 : 1), line));
        }
    GanttModel model;
    model.setBars(bars);
    const AxisRange week{dayValue(QDate(2000, 3, 4)), dayValue(QDate(2000, 3, 10))};
    const QList<int> seen = model.barsInView(week, 10, 11);
    // Per line: the long first bar and the one starting on 2000-03-04.
    ASSERT_EQ(seen.size(), 4);
    for (int index : seen) {
        EXPECT_TRUE(model.bar(index).line == 10 || model.bar(index).line == 11);
        EXPECT_GE(dayValue(model.bar(index).end), week.min);
        EXPECT_LE(dayValue(model.bar(index).start), week.max);
    }
}

TEST(ChartModel, EndlessZoomOutStaysBounded) {
    GanttModel model;
    model.setDateRange(QDate(2006, 1, 1), QDate(2007, 1, 1));
    // At 1.4 times the span for each zoom, 200 zooms without a limit would turn 365 days into more
    // than 10 to the power of 31, far beyond what a QDate can hold.
    for (int i = 0; i < 200; ++i)
        model.zoomOut();
    EXPECT_LE(model.monthLabels(1000).size(), 100000);
}

} // namespace
