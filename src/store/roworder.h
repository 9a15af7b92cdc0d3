#pragma once

// Reading a table's rows in the order of one of its indexes (or in storage order), a window
// at a time. A window continues from the key of a row: the rows after it or before it are
// found through the SQL index, so a walk reads the table once, in order, like a plain SELECT,
// and holds SQLite's read lock only while a window is read, never between two moves.

#include "store/definitions.h"
#include "store/rowwindow.h"
#include "store/schema.h"
#include "store/sqlite.h"

#include <map>
#include <vector>

namespace korvex::store {

class RowOrder {
public:
    // Sets the order (an index position, -1 for storage order); statements are prepared when
    // first used and kept.
    void setup(sqlite3* db, const schema::Names& names, const TableDefs& defs, int orderIndex,
               const QString& context);
    void reset();

    // The fields of the order's key, in key order (empty for storage order).
    const std::vector<int>& keyFields() const { return m_keyFields; }
    RowKey keyOf(const RowWindow& w, int row) const { return w.key(row, m_keyFields); }

    // Every field, in field order.
    const std::vector<int>& allFields() const { return m_allFields; }

    // Each read replaces what into held and returns the number of rows read; the rows carry
    // the given fields (which must hold the key fields for reads to go on from them).
    // The rows from position offset on; into knows their positions.
    int readFrom(int offset, int limit, RowWindow& into, const std::vector<int>& fields);
    // The rows after the row with this key; inclusive puts that row itself first.
    int readAfter(const RowKey& key, bool inclusive, int limit, RowWindow& into,
                  const std::vector<int>& fields);
    // The rows before the row with this key, or the last rows when key is null; in order.
    int readBefore(const RowKey* key, int limit, RowWindow& into, const std::vector<int>& fields);
    // The last rows, in order, and the number of rows, read together; into knows positions.
    int readLast(int limit, RowWindow& into, const std::vector<int>& fields);
    // The row with this row number alone, every field; false when there is none.
    bool readRow(qint64 rowid, RowWindow& into);
    bool exists(qint64 rowid);
    int count();
    // Number of rows that come before the row with this key: its position.
    int countBefore(const RowKey& key);

private:
    struct Stage {
        QString where;
        int prefix;   // key values bound as equal, from the first
        int boundary; // 0: nothing more, 1: the next key value, 2: the row number
    };
    std::vector<QString> equalPrefixes() const;
    // Where row a of w stands against key, or against row b of w: <0 before, >0 after.
    int compare(const RowWindow& w, int a, const RowKey& key) const;
    int compare(const RowWindow& w, int a, int b) const;
    // A damaged file can give rows out of the order asked for (its index or its rows out of
    // place), which would send a walk round in circles or past rows: every window read must
    // run in order, and after from (or from on, when inclusive) or before before.
    void requireOrder(const RowWindow& w, const RowKey* from, bool inclusive,
                      const RowKey* before) const;
    std::vector<Stage> stagesAfter(const RowKey& key, bool inclusive) const;
    std::vector<Stage> stagesBefore(const RowKey& key) const;
    sql::Statement& statement(const QString& sql);
    void bindStage(sql::Statement& st, const Stage& s, const RowKey& key);
    int take(sql::Statement& st, int limit, RowWindow& into, const std::vector<int>& fields);
    QString selectList(const std::vector<int>& fields) const;

    // Runs the reads of one operation in one read transaction: one lock and one look at the
    // file for all of them, and a consistent view. Inside a write transaction it joins that.
    class ReadScope {
    public:
        explicit ReadScope(RowOrder& order);
        ~ReadScope();
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;

    private:
        RowOrder& m_order;
        bool m_own = false;
    };

    sqlite3* m_db = nullptr;
    QString m_context;
    sql::Statement m_begin;
    sql::Statement m_commit;
    QString m_rows;        // the row table
    QStringList m_columns; // quoted, per field
    QString m_rowid;
    QStringList m_keys; // quoted key columns
    QString m_ascending;
    QString m_descending;
    int m_fields = 0;
    std::vector<int> m_keyFields;
    std::vector<int> m_allFields;
    std::map<QString, sql::Statement> m_statements;
    // The reads of one row by its number, kept apart: a post and an edit use them each time.
    sql::Statement m_readRow;
    sql::Statement m_exists;
};

} // namespace korvex::store
