#include "chart/ganttview.h"

#include <gtest/gtest.h>

using namespace korvex::chart;

namespace {

Bar bar(QDate start, QDate end, int line) {
    return Bar{start, end, line, QStringLiteral("E"), Qt::green};
}

class ChartView : public ::testing::Test {
protected:
    GanttBars bars;
    GanttView view{bars};
};

TEST_F(ChartView, MonthLabelsFollowTheAxisMinimum) {
    view.setDateRange(QDate(2006, 3, 15), QDate(2006, 7, 1));
    EXPECT_EQ(view.monthLabels(), (QList<QDate>{QDate(2006, 4, 1), QDate(2006, 5, 1),
                                                QDate(2006, 6, 1), QDate(2006, 7, 1)}));
    EXPECT_EQ(GanttView::dateLabelText(view.monthLabels().front()), "06-04-01");
    // A minimum on the 1st of a month gets no label of its own.
    view.setDateRange(QDate(2006, 4, 1), QDate(2006, 6, 30));
    EXPECT_EQ(view.monthLabels().front(), QDate(2006, 5, 1));
    EXPECT_EQ(GanttView::nextMonthLabel(QDate(2006, 12, 9)), QDate(2007, 1, 1));
}

TEST_F(ChartView, MonthLabelsAfterAPartDayMinimum) {
    // Pans and zooms leave the minimum between two days: a label must still be later than it.
    view.setDateRange(AxisRange{dayValue(QDate(2006, 3, 31)) + 0.5, dayValue(QDate(2006, 6, 1))});
    EXPECT_EQ(view.monthLabels(),
              (QList<QDate>{QDate(2006, 4, 1), QDate(2006, 5, 1), QDate(2006, 6, 1)}));
    view.setDateRange(
        AxisRange{dayValue(QDate(2006, 4, 1)) + 0.5, dayValue(QDate(2006, 6, 1)) - 0.5});
    EXPECT_EQ(view.monthLabels(), (QList<QDate>{QDate(2006, 5, 1)}));
}

TEST_F(ChartView, TwoPansMoveTwentyPercent) {
    view.setDateRange(AxisRange{1000, 1360});
    view.panRight();
    view.panRight();
    EXPECT_DOUBLE_EQ(view.dateRange().min, 1072);
    EXPECT_DOUBLE_EQ(view.dateRange().max, 1432);
    view.panLeft();
    EXPECT_DOUBLE_EQ(view.dateRange().min, 1036);
}

TEST_F(ChartView, PanUpMakesTheLineAxisManual) {
    bars.setBars({bar(QDate(2006, 1, 1), QDate(2006, 1, 2), 1),
                  bar(QDate(2006, 1, 1), QDate(2006, 1, 2), 4)});
    EXPECT_EQ(view.lineRange(), (AxisRange{0.5, 4.5}));
    view.panUp();
    EXPECT_FALSE(view.isLineAxisAutomatic());
    EXPECT_DOUBLE_EQ(view.lineRange().min, 0.9);
    EXPECT_DOUBLE_EQ(view.lineRange().max, 4.9);
    view.panDown();
    view.panDown();
    EXPECT_DOUBLE_EQ(view.lineRange().min, 0.1);
}

TEST_F(ChartView, ZoomInThenOutLeavesPointEightyFourOfTheSpan) {
    view.setDateRange(AxisRange{1000, 1360});
    view.zoomIn();
    EXPECT_DOUBLE_EQ(view.dateRange().min, 1072);
    EXPECT_DOUBLE_EQ(view.dateRange().max, 1288);
    view.zoomOut();
    EXPECT_NEAR(view.dateRange().span(), 0.84 * 360, 1e-9);
    EXPECT_NEAR(view.lineRange().span(), 0.84 * 1.0, 1e-12); // the line axis zooms too
}

// The automatic axes follow the bars they look at, also bars set after the axis was made
// automatic; without bars the date axis keeps the range set before.
TEST_F(ChartView, AutomaticAxesFollowTheBars) {
    view.setDateRange(QDate(2006, 1, 1), QDate(2006, 12, 31));
    view.setDateAxisAutomatic();
    EXPECT_EQ(view.dateRange(),
              (AxisRange{dayValue(QDate(2006, 1, 1)), dayValue(QDate(2006, 12, 31))}));
    bars.setBars({bar(QDate(2006, 5, 1), QDate(2006, 6, 1), 1),
                  bar(QDate(2006, 2, 1), QDate(2006, 3, 1), 2)});
    EXPECT_EQ(view.dateRange(),
              (AxisRange{dayValue(QDate(2006, 2, 1)), dayValue(QDate(2006, 6, 1))}));
    EXPECT_EQ(view.lineRange(), (AxisRange{0.5, 2.5}));
    const GanttView copy = view; // a copy looks at the same bars
    bars.clear();
    EXPECT_EQ(copy.lineRange(), (AxisRange{0.5, 1.5}));
}

TEST_F(ChartView, EndlessZoomOutStaysBounded) {
    view.setDateRange(QDate(2006, 1, 1), QDate(2007, 1, 1));
    for (int i = 0; i < 200; ++i)
        view.zoomOut();
    EXPECT_LE(view.monthLabels(1000).size(), 100000);
}

} // namespace
