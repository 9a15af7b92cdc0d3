#pragma once

#include "store/table.h"

#include <QDate>
#include <QList>
#include <QString>

namespace korvex::platform {
class Clock;
}

namespace korvex::planprint {

// The routines in PascalCase keep the names the program's routines have always had, so they can
// be found by those names; everything else is camelCase.

// Points scheduleM at Memory/ScheduleM and readies the table for a print: its definitions are
// copied from ScheduleTemp in databasesFolder; a ScheduleM left from an earlier print is
// reused and emptied, otherwise it is created. Without a ScheduleTemp the table is defined
// from the layout of ScheduleTemp, so printing still works. A ScheduleTemp that lacks a field
// or the EventStart index the working rows need, or whose field cannot hold what is copied
// into it, is refused with a DbError naming what is missing, before ScheduleM is touched.
// The handle is left closed. Throws store::DbError.
void prepareWorkTable(const QString& databasesFolder, store::Table& scheduleM);

// Deletes every row of table. A closed handle is opened for this and closed again; an open
// one stays open, a pending change is dropped. Throws store::DbError.
void ClearWorkTable(store::Table& table);

// "All events": walks schedule from its first row in EventStart order and appends the working
// row of every row that starts in from..to to scheduleM (opened if closed), in the order
// visited. The rows are stored in one transaction: a failure leaves none of them, and no reader
// sees half a fill. schedule is left on its last row. Returns the number of rows appended.
// Throws store::DbError.
int fillAllEvents(store::Table& schedule, store::Table& scheduleM, QDate from, QDate to,
                  const platform::Clock& clock);

// The selection window's OK: appends the working row of each selected occurrence that starts
// in from..to, in display order (EventStart), each occurrence once however often it was
// given. An occurrence is given by its bookmark on schedule; bookmarks of rows that are no
// longer there are passed over. Stored in one transaction, like fillAllEvents; schedule is
// left on its last row. Returns the number of rows appended. Throws store::DbError.
int copySelectedOccurrences(store::Table& schedule, const QList<store::Table::Bookmark>& selected,
                            store::Table& scheduleM, QDate from, QDate to,
                            const platform::Clock& clock);

} // namespace korvex::planprint
