#pragma once

#include "definitions.h"
#include "errors.h"

#include <QDate>
#include <QObject>
#include <QVariant>
#include <memory>

namespace korvex::store {

class TablePrivate;

// A table handle: a cursor over one table in the order of its selected index (none selected:
// storage order). The handle is addressed by a database (a folder path, or "Memory" for the
// process's in-memory database) and a table name, or by a full file path, which sets both.
//
// On disk a table is NAME.DAT (an SQLite database holding rows and definitions) and NAME.IDX
// (its companion, which carries the sharing locks of open handles). Names of tables, fields,
// indexes and "Memory" match without regard to letter case, file names too.
//
// Editing follows the data-aware rules: edit() or append()/insert() start a change of the
// current row; post() stores it (one transaction). A changed row is also posted by any move,
// search, index switch or refresh; an unchanged new row is dropped then. close() drops
// pending changes. Every failure throws DbError.
//
// Rows are read a window at a time in the current order, straight from the table: rows that
// other handles or processes posted show at the latest after refresh(), and a walk may meet
// them earlier.
class Table : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class OpenMode { Shared, Exclusive, ReadOnly };
    using Bookmark = qint64;

    explicit Table(QObject* parent = nullptr);
    ~Table() override; // closes, dropping a pending change

    // --- addressing (while closed) ---
    void setDatabaseName(const QString& folderOrMemory);
    QString databaseName() const;
    // A name ("Schedule", "Pumps.DAT") or a full file path, which also sets the database.
    void setTableName(const QString& nameOrPath);
    QString tableName() const;
    bool isMemory() const;
    // The table's .DAT file as found on disk (case-insensitive lookup); empty for memory
    // tables and for files that do not exist.
    QString filePath() const;

    // Index to order by; empty for storage order. While open this switches the order,
    // posting a pending change first and keeping the current row.
    void setIndexName(const QString& name);
    QString indexName() const;

    void setOpenMode(OpenMode mode);
    OpenMode openMode() const;

    // --- definitions ---
    // The handle's field and index definitions: read from the file, set by the caller
    // before createTable(), or copied between handles.
    const TableDefs& defs() const;
    void setDefs(const TableDefs& defs);
    // Reads the definitions from the table without opening it for use.
    void readDefs();

    // --- table level ---
    bool exists() const; // an open handle counts as existing
    void createTable();  // from defs(); fails with TableExists
    void emptyTable();   // all rows go, the table stays
    void deleteTable();  // the table and all its files (closed handle)
    // Adds a named secondary index over one field, ascending, not unique.
    void addIndex(const QString& name, const QString& field);
    // Converts a table of an older storage format in place, keeping rows and definitions
    // (closed handle). A current table is left as it is.
    void upgradeTable();

    void open(); // in openMode(); sharing refused by another handle throws TableInUse
    void close();
    bool isOpen() const;

    // Write lock for this handle alone: every post until unlockTable() joins one
    // transaction, so the locked work is stored whole or not at all. A lock held by another
    // handle or process is waited for as long as 15 retries 100 ms apart take, then
    // TableLocked is thrown. Writers take turns: one that waits gets the lock before a
    // writer that has just let go of it can take it again.
    void lockTable();
    void unlockTable();
    // Drops every change made since lockTable() and releases the lock, so locked work that
    // failed halfway leaves nothing behind.
    void rollbackLock();
    bool isLocked() const;

    // --- cursor ---
    void first();
    void last();
    void next();
    void prior();
    // next() on the last row sets eof and prior() on the first sets bof; the cursor stays on
    // that row. Any move that lands on a row clears both; an empty table has both set.
    bool eof() const; // past the last row (or empty table)
    bool bof() const; // before the first row (or empty table)
    int recordCount() const;
    int recNo() const; // 1-based position in the current order; 0 when empty
    void setRecNo(int recNo);
    // Re-reads the rows from the table (other handles' and processes' changes show).
    void refresh();
    // Whether another handle or process stored a change in the table since it was opened or
    // last refreshed (SQLite's data version; memory tables: never).
    bool changedElsewhere() const;

    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark b) const;
    void gotoBookmark(Bookmark b);
    // The bookmark of the row at recNo (1-based, current order) as views see it, without
    // moving the cursor: the row valueAt() shows there. 0 when there is no such row.
    Bookmark bookmarkAt(int recNo) const;

    // Exact match of the selected index's key fields (a prefix of them may be given).
    bool findKey(const QVariantList& keys);
    // First row (in the current order) whose field equals value exactly, case significant.
    bool locate(const QString& field, const QVariant& value);

    // --- editing ---
    State state() const;
    bool isEditing() const;  // a row is being edited or inserted
    bool isModified() const; // the pending change has changed a field
    void edit();
    void append(); // new row; emits beforeInsert, then newRecord
    void insert(); // same as append: where a new row stands is decided by its key values
    // Stores the pending change. An edited row is written only in the fields set since edit(),
    // so other users' changes to other fields stay. A row that another user deleted meanwhile
    // throws RowDeleted: nothing is written, and the change, which can no longer be stored
    // anywhere, is dropped. Any other failure leaves the change pending.
    void post();
    void cancel();
    // What every move does first: posts a changed pending row, cancels an unchanged one.
    void finishEdit();
    void remove(); // deletes the current row; RowDeleted when another user deleted it

    // --- fields of the current row ---
    int fieldCount() const;
    QString fieldName(int i) const;
    bool hasField(const QString& name) const;
    bool isNull(const QString& field) const;
    QVariant value(const QString& field) const; // null QVariant when empty
    QString text(const QString& field) const;   // "" when empty; dates as yyyy-MM-dd
    int integer(const QString& field) const;    // 0 when empty
    QDate date(const QString& field) const;     // the null QDate (the "0" date) when empty
    bool boolean(const QString& field) const;   // false when empty
    // Setting needs Edit or Insert state. Text is converted to the field's type; a text that is
    // not a whole number or a date throws InvalidValue and changes nothing. An empty string
    // or null QVariant clears the field.
    void setValue(const QString& field, const QVariant& value);
    // The same for values of these types, without wrapping them in a QVariant.
    void setText(const QString& field, const QString& value);
    void setInteger(const QString& field, int value);
    void setDate(const QString& field, QDate value);
    void clear(const QString& field);
    // A field of the row at recNo (1-based, current order) without moving the cursor; the
    // pending change shows on the current row. Null when there is no such row. For views.
    QVariant valueAt(int recNo, int fieldIndex) const;

    // --- screen updates ---
    // While disabled, change notifications wait; enabling sends one reset.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const;

signals:
    void beforeInsert();   // a new row is about to be added; the cursor is unmoved
    void newRecord();      // the new, empty row exists (state Insert)
    void currentChanged(); // the cursor moved to another row
    void rowsChanged();    // rows were added, removed, reordered or re-read
    void fieldChanged(const QString& field); // a field of the current row was set
    void stateChanged(korvex::store::Table::State state);

protected:
    // Listeners are counted, so that a signal nobody listens to costs nothing: an append
    // emits several for every row.
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    std::unique_ptr<TablePrivate> d;
};

} // namespace korvex::store
