/*
 * Tests how GanttBars orders the bars it is given, derives line count, labels and date span from
 * them, and picks the bars that fall in a view. Each test fills a fresh object through setBars and
 * reads the result back by index or as a whole list.
 */
#include "chart/ganttbars.h"

#include <gtest/gtest.h>

using namespace korvex::chart;

namespace {

Bar bar(QDate start, QDate end, int line, const QString& label = QStringLiteral("E")) {
    return Bar{start, end, line, label, Qt::green};
}

TEST(ChartBars, AreOrderedByStartAndLabelLines) {
    GanttBars bars;
    bars.setBars({bar(QDate(2006, 5, 1), QDate(2006, 6, 1), 2, "B"),
                  bar(QDate(2006, 2, 1), QDate(2006, 3, 1), 1, "A"),
                  bar(QDate(2006, 1, 1), QDate(2006, 1, 2), 2, "B")});
    // The bars were given latest first, so index 0 must hold the one given last.
    EXPECT_EQ(bars.bar(0).start, QDate(2006, 1, 1));
    EXPECT_EQ(bars.lineCount(), 2);
    EXPECT_EQ(bars.lineLabel(1), "A");
    EXPECT_EQ(bars.lineLabel(2), "B");
    EXPECT_EQ(bars.lineLabel(3), "");
    // The span joins the start of one bar with the end of another: 1 January from the last given,
    // 1 June from the first given.
    EXPECT_EQ(bars.dateSpan(),
              (AxisRange{dayValue(QDate(2006, 1, 1)), dayValue(QDate(2006, 6, 1))}));
}

// Lines arrive one after another, each in start order; the bars are ordered by start and
// keep the given order among equal starts, over a few days as over thousands of years.
class ChartBarsOrder : public ::testing::TestWithParam<int> {};

TEST_P(ChartBarsOrder, ByStartEqualStartsInTheGivenOrder) {
    const int stepDays = GetParam();
    const QDate first(2006, 1, 1);
    QList<Bar> given;
    for (int line = 1; line <= 3; ++line)
        for (int k = 0; k < 4; ++k)
            given << bar(first.addDays(qint64(k + line % 2) * stepDays),
                         first.addDays(k * stepDays), line, QString::number(line * 10 + k));
    QList<Bar> expected = given;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Bar& a, const Bar& b) { return a.start < b.start; });
    GanttBars bars;
    bars.setBars(given);
    EXPECT_EQ(bars.bars(), expected);
    bars.setBars(expected); // already in order
    EXPECT_EQ(bars.bars(), expected);
}

INSTANTIATE_TEST_SUITE_P(Spans, ChartBarsOrder, ::testing::Values(1, 7, 2000000));

TEST(ChartBars, AViewTouchesOnlyBarsInIt) {
    QList<Bar> given;
    for (int line = 1; line <= 100; ++line)
        for (int k = 0; k < 50; ++k) {
            // Bar 9 starts 63 days after 1 January, on 4 March. Bar 8 ends on 27 February and bar
            // 10 starts on 11 March, so both miss the week, while bar 0 lasts until 27 October and
            // crosses it.
            const QDate start = QDate(2000, 1, 1).addDays(7 * k);
            given.append(bar(start, start.addDays(k == 0 ? 300 : 1), line));
        }
    GanttBars bars;
    bars.setBars(given);
    const AxisRange week{dayValue(QDate(2000, 3, 4)), dayValue(QDate(2000, 3, 10))};
    const QList<int> seen = bars.barsInView(week, 10, 11);
    // Per line: the long first bar and the one starting on 2000-03-04.
    ASSERT_EQ(seen.size(), 4);
    for (int index : seen) {
        EXPECT_TRUE(bars.bar(index).line == 10 || bars.bar(index).line == 11);
        EXPECT_GE(dayValue(bars.bar(index).end), week.min);
        EXPECT_LE(dayValue(bars.bar(index).start), week.max);
    }
}

} // namespace
