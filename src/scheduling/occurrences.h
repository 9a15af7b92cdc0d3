#pragma once

#include <QDate>
#include <QString>

namespace korvex::store {
class Table;
}

namespace korvex::scheduling {

// The rules of editing one occurrence (a Schedule row) in the occurrence panel, over the open
// Schedule handle whose current row the panel shows. Each throws store::DbError.

// A repetition begun with New that still holds nothing but its Event: no bar would ever show
// such a row, so it is dropped rather than stored.
bool isAbandonedRepetition(const store::Table& schedule);
// Drops the current row when it is an abandoned repetition; true when it did.
bool dropAbandonedRepetition(store::Table& schedule);

// Opening the occurrence of a bar: the row of event starting on start becomes current (the first
// of them in index order). What was being typed is left as any move leaves it. False when there
// is no such row.
bool openOccurrence(store::Table& schedule, const QString& event, QDate start);

// Save needs Start date, Duration and Time type; Checklist and Finished may be empty.
bool hasRequiredFields(const store::Table& schedule);

enum class SaveResult { Stored, TooFewData };
// Save: a row lacking a required field is left as typed (TooFewData); otherwise a row being
// edited or entered is stored.
SaveResult saveOccurrence(store::Table& schedule);

// Delete: a new row not yet stored is dropped; a stored row is deleted without storing what was
// typed into it, and the row after it becomes current. An empty table is left alone.
void deleteOccurrence(store::Table& schedule);

// New: appends a row of the current row's event with every other field empty.
void beginRepetition(store::Table& schedule);

// Leaving the occurrence, as any move of the cursor or closing the window does: an abandoned
// repetition is dropped, a changed row stored and an unchanged one left as it was stored.
void leaveOccurrence(store::Table& schedule);

} // namespace korvex::scheduling
