#pragma once

#include "chart/ganttmodel.h"
#include "scheduling/chartdata.h"

#include <QColor>

namespace korvex::chart {

// Colours of the occurrence states: grey finished, red overdue, blue actualized, green coming.
QColor stateColour(scheduling::BarState state);

// Chart bars of the schedule chart walk's result.
QList<Bar> barsOf(const scheduling::ChartData& data);

} // namespace korvex::chart
