#pragma once

#include "scheduling/series.h"

#include <QDate>
#include <QString>

namespace korvex::store {
class Table;
}

namespace korvex::scheduling {

// Save of the new-event entry: appends one Schedule row per occurrence of the series, all in
// one transaction (stored whole or not at all). Returns the series, whose firstDate the window
// shows in its date picker. A pending change of the handle is stored (or dropped) first.
// Throws store::DbError.
OccurrenceSeries saveEvent(store::Table& schedule, const EventEntry& entry);

// Appends row to Schedule and stores it, with finished as its Finished date when that is a
// date. Throws store::DbError.
void appendOccurrence(store::Table& schedule, const OccurrenceRow& row, QDate finished = {});

// The duplicate-name check: true when a row's Event equals name exactly (letter case
// significant, whole value); that row is then the current row.
bool eventNameExists(store::Table& schedule, const QString& name);

// Deletes every row whose Event equals name exactly (letter case significant), wherever it
// stands, in one transaction; the rows are read again once the write lock is held, so those
// that other instances stored meanwhile go too. Returns how many rows went.
int deleteEvent(store::Table& schedule, const QString& name);

} // namespace korvex::scheduling
