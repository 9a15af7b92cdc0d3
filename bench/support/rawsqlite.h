#pragma once

#include <QDate>
#include <QString>
#include <sqlite3.h>

// Reading and binding the store's columns straight through SQLite, for the references the
// benchmarks compare with: dates as ISO text or NULL, text as UTF-8.
namespace korvex::bench {

QDate isoDate(sqlite3_stmt* st, int col);
QString text(sqlite3_stmt* st, int col);
void bindText(sqlite3_stmt* st, int col, const QString& s);
void bindDate(sqlite3_stmt* st, int col, QDate d); // NULL for an invalid date
// folder/Schedule.DAT opened read-only into db, with sql prepared on it; finalize the statement
// and close db when done.
sqlite3_stmt* prepareOnSchedule(const QString& folder, const char* sql, sqlite3** db);

} // namespace korvex::bench
