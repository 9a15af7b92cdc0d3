/*
 * Opens the SQLite connections behind the tables and decides whether a file may be used as one. A
 * file can be judged from its raw header by inspect() without SQLite, and its version is then
 * judged by requireCurrent(); open() asks SQLite itself for the same two marks, the application id
 * and the version. Connections get their settings from configure(), including a busy handler that
 * shares one time limit with LockWait through thread-local state. Memory tables live together in
 * one process-wide connection, with a register of their names.
 */
#include "store/connection.h"

#include "store/errors.h"
#include "store/format.h"
#include "store/sqlite.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <chrono>

namespace korvex::store::connection {

namespace {

// Reads a big-endian number, the byte order of the SQLite header: bytes 0, 0, 1, 2 give 258. The
// casts come before the shifts because a first byte of 128 or more would overflow a signed int.
quint32 be32(const uchar* p) {
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

[[noreturn]] void notATable(const QString& tableName, const QString& why) {
    throw DbError(
        ErrorCode::NotATable,
        QStringLiteral("The file of table '%1' is not a Korvex table: %2").arg(tableName, why));
}

using WaitClock = std::chrono::steady_clock;
// The limit is 1500 ms, so at 5 ms a pause a wait makes at most about 300 tries.
constexpr auto WaitLimit = std::chrono::milliseconds(15 * 100);
constexpr unsigned long PollMs = 5;

// The start of the running wait; one thread uses the store, and its waits never overlap
// except as a LockWait around SQLite's.
thread_local WaitClock::time_point waitStart;
// Counts the LockWait objects alive on this thread. Above zero, the clock belongs to the outermost
// one and the busy handler must not restart it.
thread_local int outerWaits = 0;

// SQLite passes the number of earlier calls for the same lock, so count 0 marks a new wait.
// Returning 0 makes SQLite give up with a busy error; 1 makes it try again.
int busyHandler(void*, int count) {
    if (count == 0 && outerWaits == 0)
        waitStart = WaitClock::now();
    if (WaitClock::now() - waitStart >= WaitLimit)
        return 0;
    QThread::msleep(PollMs);
    return 1;
}

} // namespace

LockWait::LockWait() {
    // Only the outermost LockWait starts the clock; a nested one runs against the time already
    // spent.
    if (outerWaits++ == 0)
        waitStart = WaitClock::now();
}

LockWait::~LockWait() {
    --outerWaits;
}

bool LockWait::expired() const {
    return WaitClock::now() - waitStart >= WaitLimit;
}

void LockWait::pause() const {
    QThread::msleep(PollMs);
}

sqlite3* openFile(const QString& path, int flags, const QString& tableName) {
    // SQLite's count of its memory use takes a lock on every allocation; nothing here reads
    // it. Only possible before SQLite's first use in the process, and harmless after it.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(configured);
    sqlite3* db = nullptr;
    const QByteArray native = QFile::encodeName(path);
    // NOMUTEX leaves out the connection's own lock, so two threads must not use one handle at the
    // same time.
    const int rc = sqlite3_open_v2(native.constData(), &db,
                                   flags | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it holds the error
        // details. It is therefore closed only after fail() has read them and thrown.
        const int code = sqlite3_extended_errcode(db);
        try {
            sql::fail(db, code ? code : rc,
                      QStringLiteral("The table '%1' cannot be opened").arg(tableName));
        } catch (...) {
            sqlite3_close(db);
            throw;
        }
    }
    return db;
}

// Returns the table's version from the file header, or -1 when a pending journal makes the header
// unreliable. The wal pointer may be null; otherwise it is filled before the -1 return, but stays
// untouched if an earlier test throws.
int inspect(const QString& datPath, const QString& tableName, bool* wal) {
    const QFileInfo fi(datPath);
    if (!fi.exists())
        throw DbError(ErrorCode::TableNotFound,
                      QStringLiteral("Table '%1' does not exist").arg(tableName));
    if (fi.isDir())
        notATable(tableName, QStringLiteral("'%1' is a folder").arg(fi.fileName()));
    QFile f(datPath);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(
            ErrorCode::IoError,
            QStringLiteral("The table '%1' cannot be read: %2").arg(tableName, f.errorString()));
    const QByteArray head = f.read(100);
    const qint64 fileSize = f.size();
    f.close();
    if (head.isEmpty())
        notATable(tableName, QStringLiteral("the file is empty"));
    // The literal's explicit zero counts, so all 16 bytes of the signature are compared.
    if (!head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        notATable(tableName, QStringLiteral("the file is not a table file"));
    if (head.size() < 100)
        throw DbError(
            ErrorCode::Damaged,
            QStringLiteral("The table '%1' is damaged: the file is cut short").arg(tableName));
    if (wal) // the read and write versions of the file format: 2 means WAL
        *wal = head.at(18) == 2 && head.at(19) == 2;
    // With a transaction half undone, the file size and page count may disagree without any
    // damage, so the tests below are skipped.
    const QFileInfo journal(datPath + QStringLiteral("-journal"));
    if (journal.exists() && journal.size() > 0)
        return -1; // SQLite rolls the crashed transaction back first
    const auto* h = reinterpret_cast<const uchar*>(head.constData());
    // Two big-endian bytes hold the page size: 16 and 0 give 4096. The largest size, 65536, does
    // not fit and is stored as 1.
    qint64 pageSize = (qint64(h[16]) << 8) | h[17];
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = be32(h + 28);
    // The page count holds only if the change counter at 24 equals the one noted at 92; a writer
    // that did not maintain the count leaves them different.
    const bool pagesValid = pages != 0 && be32(h + 24) == be32(h + 92);
    // A power of two shares no bit with the number below it, as 4096 and 4095 show. With 10 pages
    // of 4096 the file needs at least 40960 bytes; a longer one passes if it ends on a whole page.
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || fileSize % pageSize != 0 ||
        (pagesValid && fileSize < qint64(pages) * pageSize))
        throw DbError(
            ErrorCode::Damaged,
            QStringLiteral("The table '%1' is damaged: the file is cut short").arg(tableName));
    if (be32(h + 68) != quint32(format::ApplicationId))
        notATable(tableName, QStringLiteral("the database was made by another program"));
    return int(be32(h + 60));
}

void requireCurrent(int version, const QString& tableName) {
    if (version == format::CurrentVersion)
        return;
    if (version >= format::OldestUpgradable && version < format::CurrentVersion)
        throw DbError(ErrorCode::NotCorrectVersion,
                      QStringLiteral("The table '%1' is not the correct version").arg(tableName));
    if (version > format::CurrentVersion)
        throw DbError(ErrorCode::NewerVersion,
                      QStringLiteral("The table '%1' was written by a newer version of Korvex")
                          .arg(tableName));
    // What is left here is a version below the oldest that can be upgraded.
    notATable(tableName, QStringLiteral("unknown storage format %1").arg(version));
}

void configure(sqlite3* db, const QString& tableName) {
    sqlite3_extended_result_codes(db, 1);
    // The settings from here on keep a file's own schema from acting: its triggers and views do
    // not run, and SQL cannot deliberately corrupt the file. With the DQS options off, a misspelt
    // column in double quotes is an error instead of a text value.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_busy_handler(db, busyHandler, nullptr);
    const QString ctx = QStringLiteral("The table '%1' cannot be opened").arg(tableName);
    sql::exec(db, QStringLiteral("PRAGMA trusted_schema=OFF; PRAGMA synchronous=FULL;"), ctx);
}

// Returns whether the file is now in rollback journal mode. False means that another connection
// prevented the change, which is no error; other failures throw.
bool leaveWal(sqlite3* db, const QString& tableName) {
    // One try: waiting would not help while another handle keeps the file open.
    sqlite3_busy_handler(db, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=DELETE", -1, &st, nullptr);
    bool left = false;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        // A mode that could not be changed is answered with the old one.
        if (rc == SQLITE_ROW)
            left =
                qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "delete") == 0;
        // After a row, finalize gives SQLITE_OK; after a failed step it repeats that step's error,
        // so rc covers both.
        rc = sqlite3_finalize(st);
    }
    // Put back before any return or throw, or the connection would no longer wait for locks.
    sqlite3_busy_handler(db, busyHandler, nullptr);
    // The low byte is the primary code: extended code 517, a kind of busy, gives 5, which is
    // SQLITE_BUSY.
    if (rc == SQLITE_OK || (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        return left;
    sql::fail(db, rc, QStringLiteral("Writing to table '%1'").arg(tableName));
}

sqlite3* open(const QString& datPath, bool writable, const QString& tableName, int* version) {
    sqlite3* db =
        openFile(datPath, writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, tableName);
    try {
        configure(db, tableName);
        const QString ctx = QStringLiteral("The table '%1' cannot be opened").arg(tableName);
        sql::Statement app(db, QStringLiteral("PRAGMA application_id"), ctx);
        app.step();
        if (quint32(app.int64(0)) != quint32(format::ApplicationId))
            notATable(tableName, QStringLiteral("the database was made by another program"));
        sql::Statement ver(db, QStringLiteral("PRAGMA user_version"), ctx);
        ver.step();
        *version = int(ver.int64(0));
    } catch (...) {
        // The v2 close accepts a connection with statements still unfinalized and releases it when
        // the last one goes.
        sqlite3_close_v2(db);
        throw;
    }
    return db;
}

// The CREATE flag also opens an existing file without emptying it. No application id or version is
// written here, so open() would refuse the file until both are set.
sqlite3* create(const QString& datPath, const QString& tableName) {
    sqlite3* db = openFile(datPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, tableName);
    try {
        configure(db, tableName);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    return db;
}

void close(sqlite3* db) {
    if (db)
        sqlite3_close_v2(db);
}

sqlite3* memory() {
    // Every ":memory:" connection has a database of its own, so memory tables can meet only by
    // sharing this one. It is made on first use; if that throws, the next call tries again.
    static sqlite3* db = [] {
        sqlite3* m = openFile(QStringLiteral(":memory:"),
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY,
                              QStringLiteral("Memory"));
        configure(m, QStringLiteral("Memory"));
        // Larger pages than a file's: a working table filled with many rows spends less
        // time splitting them.
        sql::exec(m, QStringLiteral("PRAGMA page_size=16384"), QStringLiteral("Memory"));
        sql::exec(m,
                  QStringLiteral("CREATE TABLE korvex_memory(id INTEGER PRIMARY KEY, name TEXT "
                                 "NOT NULL)"),
                  QStringLiteral("Memory"));
        return m;
    }();
    return db;
}

// Names are compared in Qt because SQLite's own NOCASE folds only the ASCII letters. Gives -1 when
// no name matches.
int memoryTable(const QString& name) {
    sql::Statement s(memory(), QStringLiteral("SELECT id,name FROM korvex_memory"),
                     QStringLiteral("Memory"));
    while (s.step())
        if (s.text(1).compare(name, Qt::CaseInsensitive) == 0)
            return int(s.int64(0));
    return -1;
}

// The register does not refuse a name it already has, so look it up with memoryTable() first. The
// id is the row id, read back on the same connection straight after the insert.
int addMemoryTable(const QString& name) {
    sql::Statement s(memory(), QStringLiteral("INSERT INTO korvex_memory(name) VALUES(?)"),
                     QStringLiteral("Memory"));
    s.bindText(1, name);
    s.run();
    return int(sqlite3_last_insert_rowid(memory()));
}

// Removes only the register entry, not a table that holds rows. An unknown id deletes nothing and
// raises no error.
void removeMemoryTable(int id) {
    sql::Statement s(memory(), QStringLiteral("DELETE FROM korvex_memory WHERE id=?"),
                     QStringLiteral("Memory"));
    s.bindInt(1, id);
    s.run();
}

} // namespace korvex::store::connection
