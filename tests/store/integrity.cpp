/*
 * Asks SQLite to check a table file and returns the first row of its answer, or the error text
 * when there is none.
 */
#include "integrity.h"

#include <QFile>
#include <sqlite3.h>

namespace korvex::test {

QString integrityCheck(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    // After a failed open or prepare the statement is null and the step yields no row, so the
    // result cannot be "ok".
    QString out = sqlite3_step(s) == SQLITE_ROW
                      ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)))
                      : QStringLiteral("no answer: ") + QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

} // namespace korvex::test
