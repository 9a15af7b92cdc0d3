#pragma once

// The state behind a table handle, shared by the files that implement Table.

#include "store/connection.h"
#include "store/idxlock.h"
#include "store/roworder.h"
#include "store/rowwindow.h"
#include "store/schema.h"
#include "store/sqlite.h"
#include "store/table.h"

#include <array>
#include <map>
#include <vector>

namespace korvex::store {

// Rows are read this many at a time in the direction of travel: one read transaction per
// window instead of per row.
constexpr int WindowRows = 256;
// A walk that goes on from window to window reads each twice as large as the one before, up
// to this many rows: fewer read transactions on a long walk, and each one still short.
constexpr int LongWindowRows = 4096;

class TablePrivate {
public:
    explicit TablePrivate(Table* table) : q(table) {}

    Table* q;
    QString database;
    QString name;
    QString titleText; // the name without ".DAT", for messages
    QString indexName;
    Table::OpenMode mode = Table::OpenMode::Shared;
    TableDefs defs;
    // Field names callers used lately, kept with their positions: a caller names the same
    // few fields for every row, and a name that shares its text with one kept here (the same
    // constant) is found without comparing. A kept copy holds on to the text, so its memory
    // cannot carry another name meanwhile (raw data included, by QString's rules for it).
    struct NameSlot {
        QString name;
        int field = -1;
    };
    mutable std::array<NameSlot, 12> recentFields;
    mutable size_t recentNext = 0; // the slot to fill next
    mutable size_t recentHit = 0;  // the slot found last

    // open state
    connection::Handle fileDb; // file tables own their connection
    sqlite3* db = nullptr;
    schema::Names names;
    IdxLock lock;
    bool open = false;
    bool fileReadOnly = false;
    QString openDat;        // the file an open file table was opened from
    bool walMarked = false; // the file asks for SQLite's WAL journal, which a write ends
    qint64 seenVersion = 0; // SQLite's data version when the rows were last read afresh
    bool locked = false;
    bool ownsLockTxn = false;
    int orderIndex = -1;
    QString rowidName;
    mutable RowOrder order;
    sql::Statement insertRow;
    sql::Statement deleteRow;
    sql::Statement beginImmediate; // prepared once: a post outside a lock runs them each time
    sql::Statement commit;
    QString storingContext; // the error context of a post, made once per open
    std::map<QByteArray, sql::Statement> updateRows; // by the fields a post writes

    // The cursor: its row is row `cur` of `rows`; cur is -1 when the table has no rows.
    RowWindow rows;
    RowWindow spare; // the window read next, swapped with rows so both keep their memory
    int cur = -1;
    mutable int pos = -1;   // position of the current row in the order, -1 until asked for
    mutable int count = -1; // rows in the table, -1 until asked for
    bool eof = true;
    bool bof = true;
    // Rows shown by views away from the cursor.
    mutable RowWindow peek;
    // Fields read through the handle so far: windows read on the way carry only these (and
    // the key), as a walk reads the same few fields of every row. A field the window lacks
    // is read with the whole current row.
    mutable std::vector<char> used;
    mutable RowWindow full;

    // pending change: one row with every field in its stored form, converted once when set;
    // a new row becomes the cursor's window when it is stored, without being read back
    Table::State state = Table::State::Inactive;
    RowWindow pending;
    std::string scratch;       // a value being converted
    std::vector<char> changed; // fields set since edit() or append()
    bool modified = false;
    qint64 editRowid = 0;

    int disabled = 0;
    bool pendingReset = false;
    // Connections to each signal, in the order of Table's signals.
    enum Signal {
        BeforeInsert,
        NewRecord,
        CurrentChanged,
        RowsChanged,
        FieldChanged,
        StateChanged
    };
    std::array<int, 6> listeners{};
    bool heard(Signal s) const { return listeners[size_t(s)] > 0; }

    // --- names and files ---
    bool memory() const;
    QString baseName() const;
    QString folder() const;
    QString datPath() const;
    const QString& title() const { return titleText; }
    void setName(const QString& n);
    void setDefs(const TableDefs& d);

    // --- errors ---
    [[noreturn]] void throwError(int code, const QString& msg) const;
    [[noreturn]] void notFound() const;   // "Table '%1' does not exist"
    [[noreturn]] void rowDeleted() const; // the row to write is gone
    void requireOpen() const;
    void requireWritable() const;
    // Position of a field by name; throws FieldNotFound. The name after the last one found is
    // looked at here, the rest out of line.
    int fieldPos(const QString& field) const {
        size_t next = recentHit + 1;
        if (next >= recentNext || next == recentFields.size())
            next = 0;
        const NameSlot& slot = recentFields[next];
        if (slot.field >= 0 && slot.name.constData() == field.constData() &&
            slot.name.size() == field.size()) {
            recentHit = next;
            return slot.field;
        }
        return findField(field);
    }
    int findField(const QString& field) const;
    QString ctx(const char* what) const;
    // Number of the memory table, throwing TableNotFound when there is none.
    int memoryTableId() const;

    // --- notifications ---
    void notifyCurrent();
    void notifyRows(); // also forgets the rows shown to views
    void setState(Table::State s);

    // --- cursor ---
    bool editing() const { return state == Table::State::Edit || state == Table::State::Insert; }
    qint64 currentRowid() const { return cur >= 0 ? rows.rowid(cur) : 0; }
    int position() const;                // of the current row; reads it when not known
    std::vector<int> walkFields() const; // the fields windows read
    void setEmpty();
    // Makes w the cursor's window (swapping, so w gets the old one) with row current.
    void setWindow(RowWindow& w, int row, int position);
    // Puts the cursor on the row with this row number, read afresh; false when it is gone.
    bool moveToRow(qint64 rowid);
    // Puts the cursor on the row at this position; false when there is none.
    bool moveToPosition(int position);
    void moveToFirst(); // or makes the cursor empty
    // Moves to the first row, in the current order, that meets an SQL condition over the
    // fields, its values bound in turn; false, not moving, when there is none.
    bool find(const QString& where, const QVariantList& binds);
    // After the rows were re-read: back on the row with this row number, else near where
    // the cursor stood.
    void reposition(qint64 rowid, int oldPosition);
    // A walk that reached an end learns the true count and position from it.
    void reachedEnd(bool last);
    // SQLite's count of commits by other connections to the open file; 0 for memory tables.
    qint64 dataVersion() const;
    // Makes peek cover position p, reading its window when needed; false when there is no
    // row there.
    bool peekAt(int p) const;

    // --- fields ---
    // Stores a field's new value, already in its stored form, into the pending change.
    void setField(int c, const values::Stored& v);
    // The cell of the current row, or of the pending change; false when there is no row.
    bool cellOf(int c, values::Stored* out) const;
    QVariant currentValue(int c) const;

    // --- writing ---
    void prepareOrder();
    void selectIndex(const QString& idx);
    // Before the first write: a file that asks for the WAL journal goes back to the rollback
    // journal, which tables on shared folders need.
    void beginWrite();
    sql::Statement& updateFor(const std::vector<int>& fields);
    void dropChange();
    // Takes SQLite's write lock for a transaction; a file table's writer takes the writers'
    // turn first (IdxLock::takeTurn). Throws TableLocked when another writer keeps it beyond
    // the wait.
    void beginWriteTransaction(const QString& context);
    [[noreturn]] void lockedByAnother() const;

    // One write: begins a transaction unless one is running (then joins it), rolls back when
    // left without commit().
    class WriteTransaction {
    public:
        WriteTransaction(TablePrivate& d, const QString& context);
        ~WriteTransaction();
        WriteTransaction(const WriteTransaction&) = delete;
        WriteTransaction& operator=(const WriteTransaction&) = delete;
        void commit();

    private:
        TablePrivate& m_d;
        QString m_context;
        bool m_own = false;
        bool m_done = false;
    };

    // --- opening ---
    // Opens a file connection for work: checked, locked, current format. wal tells whether
    // the file asks for the WAL journal.
    void openWork(connection::Handle& h, IdxLock& l, IdxLock::Kind kind, bool writable, bool* wal);
    // The same for work that writes at once, on the rollback journal where it can.
    void openWrite(connection::Handle& h, IdxLock& l, IdxLock::Kind kind);
    bool pathReadOnly(const QString& dat) const;
    void closeAll();
};

} // namespace korvex::store
