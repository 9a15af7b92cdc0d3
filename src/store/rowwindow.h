#pragma once

// A run of rows that follow each other in the order being read, as SQLite gave them. A
// table handle keeps one for its cursor and one for views that look at other rows, so a
// view never moves the cursor.

#include "store/sqlite.h"
#include "store/values.h"

#include <QByteArray>
#include <vector>

namespace korvex::store {

// The order key of one row (the stored values of the key fields, then the row number),
// copied out so that the window it came from may be replaced.
struct RowKey {
    struct Value {
        int type = SQLITE_NULL;
        qint64 i = 0;
        double f = 0;
        QByteArray bytes;
    };
    std::vector<Value> values;
    qint64 rowid = 0;
};

class RowWindow {
public:
    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    void clear();

    // Appends the rows a statement gives, at most limit: column 0 the row number, then the
    // given fields (positions in the table's field list) in that order; fieldCount is the
    // table's number of fields. Returns how many were taken; the statement is left where it
    // stopped.
    int take(sql::Statement& st, const std::vector<int>& fields, int fieldCount, int limit);
    // Turns the rows around, for rows read backwards.
    void reverse();

    // A window of one row of fieldCount fields, all empty, to be filled by setCell: the
    // pending change of a handle, which becomes the cursor's window once it is stored.
    void blank(qint64 rowid, int fieldCount);
    // Sets a field of the first row; the window must carry it. The bytes are copied, and must
    // not come from this window.
    void setCell(int field, const values::Stored& v);
    void setRowid(int row, qint64 rowid) { m_rows[size_t(row)].rowid = rowid; }

    qint64 rowid(int row) const { return m_rows[size_t(row)].rowid; }
    // Whether the rows carry this field; cell() needs one they carry.
    bool has(int field) const {
        return size_t(field) < m_slot.size() && m_slot[size_t(field)] >= 0;
    }
    values::Stored cell(int row, int field) const;
    // Binds a field of a row to parameter i of st, its bytes as they lie here: the window must
    // stay unchanged until the statement has run.
    void bind(int row, int field, sqlite3_stmt* st, int i) const;
    RowKey key(int row, const std::vector<int>& keyFields) const;

    // Position of the first row in the table's order, -1 when not known.
    int start() const { return m_start; }
    void setStart(int position) { m_start = position; }
    bool covers(int position) const {
        return m_start >= 0 && position >= m_start && position < m_start + size();
    }

private:
    struct Row {
        qint64 rowid;
        size_t firstCell;
    };
    struct Cell {
        int type;
        qint64 i;
        double f;
        size_t off;
        int len;
    };
    int m_start = -1;
    std::vector<int> m_slot; // per field its cell in a row, -1 when not read
    size_t m_width = 0;      // cells per row
    std::vector<Row> m_rows;
    std::vector<Cell> m_cells;
    std::vector<char> m_bytes;
};

} // namespace korvex::store
