/*
 * Writes, looks up and deletes events through a Schedule handle, finishing a pending edit before
 * each whole-event operation. Saving and deleting do their changes under a LockedWork and commit
 * as the last step, so an exception on the way leaves before the commit.
 */
#include "scheduling/eventstore.h"

#include "scheduling/schedulefields.h"
#include "store/guards.h"
#include "store/table.h"

namespace korvex::scheduling {

OccurrenceSeries saveEvent(store::Table& schedule, const EventEntry& entry) {
    schedule.finishEdit();
    // Built before the lock is taken, so the lock is held only while the rows are appended.
    OccurrenceSeries series = BuildOccurrenceSeries(entry);
    store::LockedWork work(schedule);
    for (const OccurrenceRow& row : series.rows)
        appendOccurrence(schedule, row);
    work.commit();
    return series;
}

void appendOccurrence(store::Table& schedule, const OccurrenceRow& row, QDate finished) {
    schedule.append();
    schedule.setDate(fields::StartDate, row.startDate);
    schedule.setText(fields::Event, row.event);
    schedule.setText(fields::Checklist, row.checklist);
    schedule.setInteger(fields::Duration, row.duration);
    schedule.setText(fields::TimeType, row.timeType);
    if (finished.isValid())
        schedule.setDate(fields::Finished, finished);
    schedule.post();
}

bool eventNameExists(store::Table& schedule, const QString& name) {
    schedule.finishEdit();
    return schedule.locate(fields::Event, name);
}

int deleteEvent(store::Table& schedule, const QString& name) {
    schedule.finishEdit();
    store::LockedWork work(schedule);
    int deleted = 0;
    schedule.refresh(); // with the lock held: rows other instances stored go too
    schedule.first();
    while (!schedule.eof()) {
        // Steps on only when nothing was removed. With rows A, A, B, removing the first A makes
        // the second current, and a next() there would skip it.
        if (schedule.text(fields::Event) == name) {
            schedule.remove(); // the row that followed becomes current
            ++deleted;
        } else {
            schedule.next();
        }
    }
    work.commit();
    return deleted;
}

} // namespace korvex::scheduling
