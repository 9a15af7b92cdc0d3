#include "planprint/planningchart.h"

#include "scheduling/chartwalk.h"
#include "store/table.h"

namespace korvex::planprint {

scheduling::ChartData PlanningChartUpdate(store::Table& scheduleM, const platform::Clock& clock) {
    if (!scheduleM.isOpen())
        scheduleM.open();
    return scheduling::ChartUpdate(scheduleM, clock);
}

} // namespace korvex::planprint
