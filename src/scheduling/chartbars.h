#pragma once

#include "chart/ganttbars.h"
#include "scheduling/chartdata.h"

namespace korvex::store {
class Table;
}
namespace korvex::platform {
class Clock;
}

#include <QColor>

namespace korvex::scheduling {

// The colour of each occurrence state on a chart: grey finished, red overdue, blue actualized,
// green coming. Both schedule charts (the scheduling window's, the planning chart) use it.
QColor stateColour(BarState state);

// The chart's bars of a chart walk: each occurrence coloured by its state.
QList<chart::Bar> chartBars(const ChartData& data);

// The chart's bars straight from a chart walk (see walkChart), without the walk's own list,
// mostly in the order the chart keeps them: by start, equal starts in walk order.
QList<chart::Bar> walkChartBars(store::Table& schedule, const platform::Clock& clock);

} // namespace korvex::scheduling
