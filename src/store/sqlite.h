#pragma once

// A thin RAII layer over SQLite's C API, private to the store.

#include <QString>
#include <QVariant>
#include <sqlite3.h>

namespace korvex::store::sql {

// Turns an SQLite result code into the store's error code.
int errorCodeFor(int rc);
// Throws the DbError for a failed SQLite call; context names the table or operation.
[[noreturn]] void fail(sqlite3* db, int rc, const QString& context);

// A field or index name as an SQL identifier: double quotes, inner quotes doubled.
QString quoteId(const QString& name);

// Runs SQL without results; throws on failure.
void exec(sqlite3* db, const QString& sql, const QString& context);

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const QString& sql, const QString& context);
    ~Statement();
    Statement(Statement&& o) noexcept;
    Statement& operator=(Statement&& o) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool valid() const { return m_stmt != nullptr; }
    sqlite3_stmt* handle() const { return m_stmt; }

    // Binds a storage value (null, integer or text), 1-based.
    void bind(int i, const QVariant& v);
    void bindInt(int i, qint64 v);
    void bindText(int i, const QString& v);
    // Steps once; true while there is a row. Throws on failure.
    bool step();
    void reset();
    void run(); // step to completion

    bool isNull(int col) const { return sqlite3_column_type(m_stmt, col) == SQLITE_NULL; }
    qint64 int64(int col) const { return sqlite3_column_int64(m_stmt, col); }
    QString text(int col) const;
    QVariant storage(int col) const; // null, qint64 or QString

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_context;
};

// Commits on commit(), rolls back when left without it.
class Transaction {
public:
    // Begins IMMEDIATE unless the connection is inside a transaction already (then joins it).
    Transaction(sqlite3* db, const QString& context);
    ~Transaction();
    void commit();

private:
    sqlite3* m_db;
    QString m_context;
    bool m_own = false;
    bool m_done = false;
};

} // namespace korvex::store::sql
