/*
 * Holds the rules for adding, saving, deleting and leaving one occurrence, all acting on the
 * current row of the table passed in. No state is kept here: the table's own state tells a new row
 * from a stored one, and the other steps lean on the test for an abandoned repetition.
 */
#include "scheduling/occurrences.h"

#include "scheduling/schedulefields.h"
#include "store/table.h"

namespace korvex::scheduling {

using store::Table;

bool isAbandonedRepetition(const Table& schedule) {
    if (schedule.state() != Table::State::Insert)
        return false;
    // Event is not tested, because beginRepetition fills it in itself.
    for (const QString& f : {fields::Checklist, fields::StartDate, fields::Duration,
                             fields::TimeType, fields::Finished})
        if (!schedule.isNull(f))
            return false;
    return true;
}

bool dropAbandonedRepetition(Table& schedule) {
    if (!isAbandonedRepetition(schedule))
        return false;
    schedule.cancel();
    return true;
}

bool openOccurrence(Table& schedule, const QString& event, QDate start) {
    dropAbandonedRepetition(schedule);
    return schedule.findKey({event, start});
}

bool hasRequiredFields(const Table& schedule) {
    // Text of blanks alone counts as missing.
    for (const QString& f : {fields::StartDate, fields::Duration, fields::TimeType})
        if (schedule.text(f).trimmed().isEmpty())
            return false;
    return true;
}

SaveResult saveOccurrence(Table& schedule) {
    if (!hasRequiredFields(schedule))
        return SaveResult::TooFewData;
    if (schedule.isEditing())
        schedule.post();
    return SaveResult::Stored;
}

void deleteOccurrence(Table& schedule) {
    if (schedule.state() == Table::State::Insert)
        schedule.cancel();
    else if (schedule.recordCount() > 0)
        schedule.remove(); // drops what was typed into the row
}

void beginRepetition(Table& schedule) {
    // Read before the drop and the append, as both can change the current row and with it the
    // event.
    const QString event = schedule.text(fields::Event);
    dropAbandonedRepetition(schedule);
    schedule.append();
    schedule.setValue(fields::Event, event);
}

void leaveOccurrence(Table& schedule) {
    if (!dropAbandonedRepetition(schedule))
        schedule.finishEdit();
}

} // namespace korvex::scheduling
