/*
 * Turns a Schedule row into a ScheduleM row by way of a plain WorkRow, which holds the values
 * between reading and writing. MakeWorkRow only reads the current row and moves nothing;
 * appendWorkRow only writes.
 */
#include "planprint/workrow.h"

#include "scheduling/schedulefields.h"
#include "scheduling/timetypes.h"
#include "store/table.h"

namespace korvex::planprint {

namespace f = scheduling::fields;

// A null QDate sorts before every valid one, so without the validity tests a null from would admit
// every start up to to. Both ends count: for 1 to 31 March, a start on 31 March is in.
bool IsInPrintRange(QDate start, QDate from, QDate to) {
    return start.isValid() && from.isValid() && to.isValid() && from <= start && start <= to;
}

WorkRow MakeWorkRow(const store::Table& schedule, QDate today) {
    WorkRow row;
    row.startDate = schedule.date(f::StartDate);
    row.timeType = schedule.text(f::TimeType);
    row.duration = schedule.integer(f::Duration);
    // Uses the three values just read, so they must be set before this.
    row.endDate = scheduling::CalcEndDate(row.timeType, row.duration, row.startDate, today);
    row.event = schedule.text(f::Event);
    row.checklist = schedule.text(f::Checklist);
    row.postponed = schedule.integer(f::Postponed);
    row.finished = schedule.date(f::Finished);
    return row;
}

void appendWorkRow(store::Table& scheduleM, const WorkRow& row) {
    scheduleM.append();
    scheduleM.setDate(f::StartDate, row.startDate);
    scheduleM.setDate(f::EndDate, row.endDate);
    scheduleM.setText(f::Event, row.event);
    scheduleM.setText(f::Checklist, row.checklist);
    scheduleM.setInteger(f::Duration, row.duration);
    scheduleM.setText(f::TimeType, row.timeType);
    scheduleM.setInteger(f::Postponed, row.postponed);
    // Not finished is an empty field, never a zero date.
    if (row.finished.isValid())
        scheduleM.setDate(f::Finished, row.finished);
    scheduleM.post();
}

} // namespace korvex::planprint
