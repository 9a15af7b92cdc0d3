#pragma once

#include "scheduling/chartdata.h"

namespace korvex::store {
class Table;
}
namespace korvex::platform {
class Clock;
}

namespace korvex::scheduling {

// The walk of the chart rebuild, apart from any chart: the bars of an open Schedule (or
// ScheduleM) handle. A row being edited or entered is stored first if it was changed (dropped
// if not); then the rows are walked on the EventStart index, one line per event in index order,
// one bar per row with CalcEndDate and barState. Afterwards the handle is back on its former
// index and on its former row when that was a stored one; otherwise on the last row. Rows
// without a start date take no bar but keep their event's line. Throws store::DbError.
ChartData walkChart(store::Table& schedule, const platform::Clock& clock);

// Takes the bars of a walk as they come, so a caller can build its own kind of bar without a
// second list.
class ChartBarSink {
public:
    virtual ~ChartBarSink() = default;
    virtual void reserve(qsizetype rows) = 0; // told once, before the first bar
    virtual void add(const ChartBar& bar) = 0;
};

// The same walk into sink; returns the number of lines.
int walkChart(store::Table& schedule, const platform::Clock& clock, ChartBarSink& sink);

} // namespace korvex::scheduling
