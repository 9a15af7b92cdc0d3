/*
 * Opens the working table if it is closed and leaves the walk over its rows to
 * scheduling::walkChart.
 */
#include "planprint/planningchart.h"

#include "scheduling/chartwalk.h"
#include "store/table.h"

namespace korvex::planprint {

scheduling::ChartData walkPlanningChart(store::Table& scheduleM, const platform::Clock& clock) {
    if (!scheduleM.isOpen())
        scheduleM.open();
    return scheduling::walkChart(scheduleM, clock);
}

} // namespace korvex::planprint
