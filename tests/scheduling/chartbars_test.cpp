#include "scheduling/chartbars.h"

#include <gtest/gtest.h>

using namespace korvex::scheduling;

namespace {

struct StateCase {
    BarState state;
    QColor colour;
};
class SchedulingChartBars : public ::testing::TestWithParam<StateCase> {};

TEST_P(SchedulingChartBars, EachStateHasItsColourAndTheBarKeepsItsPlace) {
    ChartData data;
    data.bars = {ChartBar{QDate(2006, 3, 1), QDate(2006, 4, 1), 2, "Pumps", GetParam().state}};
    data.lineCount = 2;
    const QList<korvex::chart::Bar> bars = chartBars(data);
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars[0], (korvex::chart::Bar{QDate(2006, 3, 1), QDate(2006, 4, 1), 2, "Pumps",
                                           GetParam().colour}));
}

INSTANTIATE_TEST_SUITE_P(States, SchedulingChartBars,
                         ::testing::Values(StateCase{BarState::Finished, QColor(0x808080)},
                                           StateCase{BarState::Overdue, QColor(0xFF0000)},
                                           StateCase{BarState::Actualized, QColor(0x0000FF)},
                                           StateCase{BarState::Coming, QColor(0x008000)}));

} // namespace
