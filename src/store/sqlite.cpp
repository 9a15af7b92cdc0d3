/*
 * Wraps SQLite so that a failed prepare, step or exec() is thrown as a DbError by fail(), which
 * joins the caller's context, a plain description and SQLite's own message. A Statement owns one
 * prepared statement and is used in rounds of binding, stepping and resetting. A Transaction opens
 * one only when none is open and rolls it back on destruction unless commit() succeeded, so an
 * error thrown in between undoes the work.
 */
#include "store/sqlite.h"

#include "store/errors.h"

#include <cerrno>

namespace korvex::store::sql {

namespace {

// SQLite reports a write that finds no room as SQLITE_FULL only when it ran short or the
// system said ENOSPC; a quota or a file size limit comes as a plain I/O error, whose system
// error tells the cause.
bool noRoom(int systemError) {
#ifdef _WIN32
    return systemError == 112 || systemError == 39; // ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL
#else
    return systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG;
#endif
}

// The system error behind a failed call. SQLite's copy of errno is often gone by the time
// the call returns (the rollback made calls of its own); the database file keeps the error of
// its last failed write.
int systemErrorOf(sqlite3* db) {
    int error = sqlite3_system_errno(db);
    if (error == 0)
        sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &error);
    return error;
}

} // namespace

int errorCodeFor(int rc) {
    // The low byte of an extended code is the primary one: SQLITE_IOERR_SHORT_READ is 522, and 522
    // & 0xff is 10, SQLITE_IOERR. The cases that look closer compare the whole rc, so they work
    // only when the caller passes the extended code.
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return ErrorCode::NotATable;
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return ErrorCode::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErrorCode::TableLocked;
    case SQLITE_FULL:
        return ErrorCode::DiskFull;
    case SQLITE_READONLY:
        // The file was deleted or moved away while open: not a question of write permission.
        if (rc == SQLITE_READONLY_DBMOVED)
            return ErrorCode::FileGone;
        return ErrorCode::ReadOnlyFile;
    case SQLITE_CONSTRAINT:
        return ErrorCode::DuplicateKey;
    case SQLITE_IOERR:
        // A read that came up short means the file ended early.
        if (rc == SQLITE_IOERR_SHORT_READ)
            return ErrorCode::Damaged;
        return ErrorCode::IoError;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return ErrorCode::IoError;
    default:
        return ErrorCode::Engine;
    }
}

// Empty for codes without a plain wording; the message then has only the context and SQLite's
// text.
static QString describe(int code) {
    switch (code) {
    case ErrorCode::NotATable:
        return QStringLiteral("the file is not a Korvex table");
    case ErrorCode::Damaged:
        return QStringLiteral("the table file is damaged");
    case ErrorCode::TableLocked:
        return QStringLiteral("the table is locked by another user");
    case ErrorCode::DiskFull:
        return QStringLiteral("the disk is full");
    case ErrorCode::ReadOnlyFile:
        return QStringLiteral("the file or folder is read-only");
    case ErrorCode::FileGone:
        return QStringLiteral("the file no longer exists");
    case ErrorCode::DuplicateKey:
        return QStringLiteral("the key already exists in a unique index");
    default:
        return QString();
    }
}

// Never returns. An I/O error caused by lack of room is reported as DiskFull, giving for example
// "Creating table 'A': the disk is full (disk I/O error)". Without a connection the text comes
// from rc alone.
void fail(sqlite3* db, int rc, const QString& context) {
    int code = errorCodeFor(rc);
    if (code == ErrorCode::IoError && db && noRoom(systemErrorOf(db)))
        code = ErrorCode::DiskFull;
    QString detail =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const QString plain = describe(code);
    QString msg = context;
    if (!plain.isEmpty())
        msg += QStringLiteral(": ") + plain;
    msg += QStringLiteral(" (") + detail + QLatin1Char(')');
    throw DbError(code, msg);
}

// Quotes inside the name are doubled, so a"b becomes "a""b" and cannot end the identifier early.
QString quoteId(const QString& name) {
    QString s = name;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Runs several statements separated by semicolons and stops at the first that fails. Those before
// it keep their effect unless a surrounding transaction is rolled back.
void exec(sqlite3* db, const QString& sql, const QString& context) {
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_exec(db, u.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(db, rc, context);
}

Statement::Statement(sqlite3* db, const QString& sql, const QString& context)
    : m_db(db), m_context(context) {
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT,
                                      &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        // The destructor does not run when a constructor throws, so the handle is released here.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        fail(db, rc, context);
    }
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement&& o) noexcept
    : m_db(o.m_db), m_stmt(o.m_stmt), m_context(std::move(o.m_context)) {
    // The source gives up its handle; otherwise both destructors would finalize the same
    // statement.
    o.m_stmt = nullptr;
}

Statement& Statement::operator=(Statement&& o) noexcept {
    if (this != &o) {
        sqlite3_finalize(m_stmt);
        m_db = o.m_db;
        m_stmt = o.m_stmt;
        m_context = std::move(o.m_context);
        o.m_stmt = nullptr;
    }
    return *this;
}

// Whatever is neither null nor a string is bound as an integer, so true becomes 1.
void Statement::bind(int i, const QVariant& v) {
    if (v.isNull() || !v.isValid())
        sqlite3_bind_null(m_stmt, i);
    else if (v.typeId() == QMetaType::QString)
        bindText(i, v.toString());
    else
        bindInt(i, v.toLongLong());
}

void Statement::bindInt(int i, qint64 v) {
    sqlite3_bind_int64(m_stmt, i, v);
}

void Statement::bindText(int i, const QString& v) {
    const QByteArray u = v.toUtf8();
    // SQLite must take its own copy, because the UTF-8 bytes are gone when this function returns.
    sqlite3_bind_text64(m_stmt, i, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The extended code is taken from the connection before the reset, with rc in its place if
    // that gives 0. The reset ends the failed run, so the statement can be used again and keeps no
    // lock.
    const int code = sqlite3_extended_errcode(m_db);
    sqlite3_reset(m_stmt);
    fail(m_db, code ? code : rc, m_context);
}

// Clearing the bindings makes a parameter that is not bound again NULL, not the value of the
// previous run.
void Statement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

// Steps to the end, passing over any rows. The reset that follows ends the run, so it holds up no
// later commit, and leaves the bindings in place.
void Statement::run() {
    while (step()) {
    }
    sqlite3_reset(m_stmt);
}

// The text is fetched before its length, so that the length is that of the UTF-8 form. NULL gives
// an empty string.
QString Statement::text(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
    return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, col));
}

QVariant Statement::storage(int col) const {
    switch (sqlite3_column_type(m_stmt, col)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, col));
    default:
        return QVariant(text(col));
    }
}

Transaction::Transaction(sqlite3* db, const QString& context) : m_db(db), m_context(context) {
    // Autocommit is on only while no transaction is open. Inside another one this object does
    // nothing, and the outer owner decides the outcome. IMMEDIATE takes the write lock at once, so
    // a lock held elsewhere shows here and not midway through the changes.
    if (sqlite3_get_autocommit(db)) {
        exec(db, QStringLiteral("BEGIN IMMEDIATE"), context);
        m_own = true;
    }
}

// The result is ignored: a destructor must not throw, and after some errors SQLite has already
// rolled back by itself.
Transaction::~Transaction() {
    if (m_own && !m_done)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    if (m_own && !m_done) {
        // If this throws, m_done stays false and the destructor rolls back.
        exec(m_db, QStringLiteral("COMMIT"), m_context);
    }
    m_done = true;
}

} // namespace korvex::store::sql
