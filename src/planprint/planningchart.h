#pragma once

#include "scheduling/chartdata.h"

namespace korvex::store {
class Table;
}
namespace korvex::platform {
class Clock;
}

namespace korvex::planprint {

// The bars of the planning chart: opens scheduleM if it is closed, then walks it as the
// schedule chart walks Schedule (one line per event in EventStart order, CalcEndDate and
// barState with the clock's today) and puts it back on its former index and row. The date
// axis spans these bars: give them to the chart model with its automatic date axis.
// Throws store::DbError.
scheduling::ChartData walkPlanningChart(store::Table& scheduleM, const platform::Clock& clock);

} // namespace korvex::planprint
