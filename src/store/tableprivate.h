#pragma once

// The state behind a table handle, shared by the files that implement Table.

#include "store/connection.h"
#include "store/idxlock.h"
#include "store/roworder.h"
#include "store/rowwindow.h"
#include "store/schema.h"
#include "store/sqlite.h"
#include "store/table.h"

#include <map>
#include <vector>

namespace korvex::store {

// Rows are read this many at a time in the direction of travel: one read transaction per
// window instead of per row.
constexpr int WindowRows = 256;

class TablePrivate {
public:
    explicit TablePrivate(Table* table) : q(table) {}

    Table* q;
    QString database;
    QString name;
    QString indexName;
    Table::OpenMode mode = Table::OpenMode::Shared;
    TableDefs defs;

    // open state
    connection::Handle fileDb; // file tables own their connection
    sqlite3* db = nullptr;
    schema::Names names;
    IdxLock lock;
    bool open = false;
    bool fileReadOnly = false;
    bool walMarked = false; // the file asks for SQLite's WAL journal, which a write ends
    bool locked = false;
    bool ownsLockTxn = false;
    int orderIndex = -1;
    QString rowidName;
    mutable RowOrder order;
    sql::Statement insertRow;
    sql::Statement deleteRow;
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

    // pending change
    Table::State state = Table::State::Inactive;
    std::vector<QVariant> buf;
    std::vector<bool> changed; // fields set since edit() or append()
    bool modified = false;
    qint64 editRowid = 0;

    int disabled = 0;
    bool pendingReset = false;

    // --- names and files ---
    bool memory() const;
    QString baseName() const;
    QString folder() const;
    QString datPath() const;
    QString title() const { return baseName(); }

    // --- errors ---
    [[noreturn]] void throwError(int code, const QString& msg) const;
    [[noreturn]] void notFound() const;   // "Table '%1' does not exist"
    [[noreturn]] void rowDeleted() const; // the row to write is gone
    void requireOpen() const;
    void requireWritable() const;
    int fieldPos(const QString& field) const;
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

    // --- fields ---
    // The stored cell of the current row while browsing; null while editing or without row.
    bool storedCell(int c, values::Stored* out) const;
    QVariant currentValue(int c) const;

    // --- writing ---
    void prepareOrder();
    void selectIndex(const QString& idx);
    // Before the first write: a file that asks for the WAL journal goes back to the rollback
    // journal, which tables on shared folders need.
    void beginWrite();
    sql::Statement& updateFor(const std::vector<int>& fields);
    void dropChange();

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
