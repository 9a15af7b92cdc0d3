#pragma once

#include "chart/ganttmodel.h"
#include "scheduling/chartdata.h"

#include <QColor>

namespace korvex::scheduling {

// The colour of each occurrence state on a chart: grey finished, red overdue, blue actualized,
// green coming. Both schedule charts (the scheduling window's, the planning chart) use it.
QColor stateColour(BarState state);

// The chart's bars of a chart walk: each occurrence coloured by its state.
QList<chart::Bar> chartBars(const ChartData& data);

} // namespace korvex::scheduling
