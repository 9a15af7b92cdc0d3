#pragma once

// Opening .DAT files and the process's memory database with the store's settings.

#include <QString>
#include <sqlite3.h>

namespace korvex::store::connection {

// Looks at a .DAT file before SQLite does: a folder, an empty or foreign file, or a table
// cut short is refused here (NotATable, Damaged, TableNotFound) without touching it.
// Returns the storage format version, or -1 when a journal left by a crash must be rolled
// back by SQLite first (the header is then checked after opening). wal, when given, tells
// whether the header asks for SQLite's WAL journal.
int inspect(const QString& datPath, const QString& tableName, bool* wal = nullptr);

// Throws NotCorrectVersion for an older format, NewerVersion for a newer one and NotATable
// for anything else that is not the current format.
void requireCurrent(int version, const QString& tableName);

// Opens an inspected file; read-only at the SQLite level when writable is false. Checks the
// marks again through SQLite and returns the format version. Opening changes nothing in the
// file (only a crashed transaction's journal is rolled back).
sqlite3* open(const QString& datPath, bool writable, const QString& tableName, int* version);
// Makes a new, empty database file with the store's settings.
sqlite3* create(const QString& datPath, const QString& tableName);
// Settings every connection gets: defensive mode, no double-quoted strings, untrusted
// schema, the busy handler (see LockWait), full sync. The journal mode is the
// file's: new files get the rollback journal.
void configure(sqlite3* db, const QString& tableName);
void close(sqlite3* db);
// Switches a file that asks for the WAL journal back to the rollback journal, which needs
// SQLite's exclusive lock. Returns false, changing nothing, while another connection has the
// file open; the file then keeps working in WAL mode.
bool leaveWal(sqlite3* db, const QString& tableName);
// Any SQLite file, without the store's checks and settings (for tools).
sqlite3* openFile(const QString& path, int flags, const QString& tableName);

// The one in-memory connection of the process, made on first use and kept to the end.
sqlite3* memory();
// Number of the memory table with this name (letter case ignored), -1 when there is none.
int memoryTable(const QString& name);
int addMemoryTable(const QString& name);
void removeMemoryTable(int id);

// A wait for a lock that another handle or process holds lasts as long as the engine's 15
// retries 100 ms apart, 1.5 s, polled every few milliseconds so that a lock let go is taken
// soon. SQLite's busy waits count from their own start; while a LockWait exists they and the
// caller's own polls count from its start instead, so a wait made of several steps (the
// writers' turn, then SQLite's write lock) still ends after 1.5 s.
class LockWait {
public:
    LockWait();
    ~LockWait();
    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;
    bool expired() const;
    void pause() const; // one poll interval
};

class Handle {
public:
    Handle() = default;
    explicit Handle(sqlite3* db) : m_db(db) {}
    ~Handle() { close(m_db); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    sqlite3* get() const { return m_db; }
    void reset(sqlite3* db = nullptr) {
        close(m_db);
        m_db = db;
    }

private:
    sqlite3* m_db = nullptr;
};

} // namespace korvex::store::connection
