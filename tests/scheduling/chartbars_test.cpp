#include "scheduling/chartbars.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace korvex::scheduling;

namespace {

// Every bar keeps its place and label and takes its state's colour, whichever states come in
// which order; the colours themselves are checked on the scheduling window's screen.
TEST(SchedulingChartBars, EachBarKeepsItsPlaceAndTakesItsStatesColour) {
    const BarState states[] = {BarState::Coming, BarState::Finished, BarState::Overdue,
                               BarState::Actualized, BarState::Coming};
    ChartData data;
    for (int i = 0; i < 5; ++i)
        data.bars.push_back(ChartBar{QDate(2006, 3, 1).addMonths(i), QDate(2006, 4, 1).addMonths(i),
                                     1 + i % 2, QStringLiteral("E%1").arg(i), states[i]});
    data.lineCount = 2;
    const QList<korvex::chart::Bar> bars = chartBars(data);
    ASSERT_EQ(bars.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const ChartBar& b = data.bars[static_cast<size_t>(i)];
        EXPECT_EQ(bars[i],
                  (korvex::chart::Bar{b.start, b.end, b.line, b.label, stateColour(b.state)}))
            << i;
    }
    QSet<QRgb> colours;
    for (const BarState s : states)
        colours.insert(stateColour(s).rgb());
    EXPECT_EQ(colours.size(), 4); // four states, four colours
}

} // namespace
