/*
 * Keeps rows in flat arrays: a row points at its first cell, and a cell holds a number or an
 * offset into one shared byte buffer. Rows come in through take(), or a single one is built by
 * blank() and setCell(); cell(), bind() and key() find a field through the same slot table. What
 * cell() returns points into the buffer and holds only until the window changes, while key()
 * copies.
 */
#include "store/rowwindow.h"

#include <algorithm>

namespace korvex::store {

void RowWindow::clear() {
    m_rows.clear();
    m_cells.clear();
    m_bytes.clear();
    m_start = -1;
}

// Slots and width describe the whole window, so rows appended to earlier ones must carry the same
// fields. Fields {3, 0} of a table with 4 fields give the slots {1, -1, -1, 0}: field 3 is the
// first cell of a row, field 0 the second.
int RowWindow::take(sql::Statement& statement, const std::vector<int>& fields, int fieldCount,
                    int limit) {
    sqlite3_stmt* st = statement.handle();
    m_width = fields.size();
    m_slot.assign(size_t(fieldCount), -1);
    for (size_t k = 0; k < fields.size(); ++k)
        m_slot[size_t(fields[k])] = int(k);
    const int columns = int(m_width);
    m_rows.reserve(m_rows.size() + size_t(limit));
    m_cells.reserve(m_cells.size() + size_t(limit) * m_width);
    int taken = 0;
    // The limit is tested before the step, so no row is fetched and then dropped.
    while (taken < limit && statement.step()) {
        m_rows.push_back(Row{sqlite3_column_int64(st, 0), m_cells.size()});
        for (int c = 1; c <= columns; ++c) {
            Cell cell{sqlite3_column_type(st, c), 0, 0, 0, 0};
            if (cell.type == SQLITE_INTEGER) {
                cell.i = sqlite3_column_int64(st, c);
            } else if (cell.type != SQLITE_NULL) {
                // A real is kept both as a number and as SQLite's text for it. The type and the
                // number are read first, because asking for the text may convert the value in
                // place.
                if (cell.type == SQLITE_FLOAT)
                    cell.f = sqlite3_column_double(st, c);
                const auto* b = cell.type == SQLITE_BLOB
                                    ? static_cast<const char*>(sqlite3_column_blob(st, c))
                                    : reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                // Asked after the text or blob call, so that it counts the bytes of the form just
                // fetched.
                cell.len = sqlite3_column_bytes(st, c);
                cell.off = m_bytes.size();
                if (cell.len > 0)
                    m_bytes.insert(m_bytes.end(), b, b + cell.len);
            }
            m_cells.push_back(cell);
        }
        ++taken;
    }
    return taken;
}

void RowWindow::reverse() {
    // Only the row entries change places; the cells stay where they are, since each row carries
    // the index of its first cell.
    std::reverse(m_rows.begin(), m_rows.end());
}

void RowWindow::blank(qint64 rowid, int fieldCount) {
    clear();
    m_width = size_t(fieldCount);
    m_slot.resize(size_t(fieldCount));
    for (int f = 0; f < fieldCount; ++f)
        m_slot[size_t(f)] = f;
    m_rows.push_back(Row{rowid, 0});
    m_cells.assign(m_width, Cell{SQLITE_NULL, 0, 0, 0, 0});
}

void RowWindow::setCell(int field, const values::Stored& v) {
    Cell& c = m_cells[m_rows.front().firstCell + size_t(m_slot[size_t(field)])];
    // The offset is the end of the buffer before the new bytes are added. Bytes of an earlier
    // value stay in the buffer, unused, until the window is cleared.
    c = Cell{v.type, v.i, v.f, m_bytes.size(), 0};
    if (v.type != SQLITE_NULL && v.type != SQLITE_INTEGER) { // text, blob, a real's text
        c.len = v.len;
        if (v.len > 0)
            m_bytes.insert(m_bytes.end(), v.bytes, v.bytes + v.len);
    }
}

values::Stored RowWindow::cell(int row, int field) const {
    const Cell& c = m_cells[m_rows[size_t(row)].firstCell + size_t(m_slot[size_t(field)])];
    values::Stored v;
    v.type = c.type;
    v.i = c.i;
    v.f = c.f;
    v.bytes = m_bytes.data() + c.off;
    v.len = c.len;
    return v;
}

void RowWindow::bind(int row, int field, sqlite3_stmt* st, int i) const {
    const Cell& c = m_cells[m_rows[size_t(row)].firstCell + size_t(m_slot[size_t(field)])];
    switch (c.type) {
    case SQLITE_INTEGER:
        sqlite3_bind_int64(st, i, c.i);
        break;
    case SQLITE_FLOAT:
        sqlite3_bind_double(st, i, c.f);
        break;
    case SQLITE_TEXT:
        sqlite3_bind_text(st, i, m_bytes.data() + c.off, c.len, SQLITE_STATIC);
        break;
    case SQLITE_BLOB:
        sqlite3_bind_blob(st, i, m_bytes.data() + c.off, c.len, SQLITE_STATIC);
        break;
    default:
        sqlite3_bind_null(st, i);
    }
}

RowKey RowWindow::key(int row, const std::vector<int>& keyFields) const {
    RowKey k;
    k.rowid = rowid(row);
    k.values.reserve(keyFields.size());
    for (int f : keyFields) {
        const values::Stored s = cell(row, f);
        RowKey::Value v;
        v.type = s.type;
        v.i = s.i;
        v.f = s.f;
        // A real goes into the key by its number alone; its text is left behind.
        if (s.type == SQLITE_TEXT || s.type == SQLITE_BLOB)
            v.bytes = QByteArray(s.bytes, s.len);
        k.values.push_back(std::move(v));
    }
    return k;
}

} // namespace korvex::store
