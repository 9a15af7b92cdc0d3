/*
 * Moves values between SQLite statements and Qt types for the benchmarks' raw side. The two
 * directions match, so a date stored by bindDate comes back equal through isoDate. Column numbers
 * follow SQLite: from 0 when reading, from 1 when binding.
 */
#include "rawsqlite.h"

#include <QFile>
#include <cstdio>

namespace korvex::bench {

QDate isoDate(sqlite3_stmt* st, int col) {
    if (sqlite3_column_type(st, col) == SQLITE_NULL)
        return QDate();
    return QDate::fromString(text(st, col), Qt::ISODate);
}

QString text(sqlite3_stmt* st, int col) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                             sqlite3_column_bytes(st, col));
}

void bindText(sqlite3_stmt* st, int col, const QString& s) {
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which it must, as u is gone once this returns.
    sqlite3_bind_text(st, col, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void bindDate(sqlite3_stmt* st, int col, QDate d) {
    if (!d.isValid()) {
        sqlite3_bind_null(st, col);
        return;
    }
    char iso[16];
    // Zero padding keeps the form fixed, as in 2024-03-05, so text order is date order.
    const int n = std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    sqlite3_bind_text(st, col, iso, n, SQLITE_TRANSIENT);
}

sqlite3_stmt* prepareOnSchedule(const QString& folder, const char* sql, sqlite3** db) {
    *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(folder + QStringLiteral("/Schedule.DAT")).constData(), db,
                    SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(*db, sql, -1, &st, nullptr);
    return st;
}

} // namespace korvex::bench
