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

    // Each read replaces what into held and returns the number of rows read.
    // The rows from position offset on; into knows their positions.
    int readFrom(int offset, int limit, RowWindow& into);
    // The rows after the row with this key; inclusive puts that row itself first.
    int readAfter(const RowKey& key, bool inclusive, int limit, RowWindow& into);
    // The rows before the row with this key, or the last rows when key is null; in order.
    int readBefore(const RowKey* key, int limit, RowWindow& into);
    // The row with this row number alone; false when there is none.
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
    std::vector<Stage> stagesAfter(const RowKey& key, bool inclusive) const;
    std::vector<Stage> stagesBefore(const RowKey& key) const;
    sql::Statement& statement(const QString& sql);
    void bindStage(sql::Statement& st, const Stage& s, const RowKey& key);
    int take(sql::Statement& st, int limit, RowWindow& into);

    sqlite3* m_db = nullptr;
    QString m_context;
    QString m_rows;   // the row table
    QString m_select; // row number, then every field
    QString m_rowid;
    QStringList m_keys; // quoted key columns
    QString m_ascending;
    QString m_descending;
    int m_fields = 0;
    std::vector<int> m_keyFields;
    std::map<QString, sql::Statement> m_statements;
};

} // namespace korvex::store
