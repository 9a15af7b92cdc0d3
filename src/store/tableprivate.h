#pragma once

// The state behind a table handle, shared by the files that implement Table.

#include "store/table.h"

#include "store/catalogue.h"
#include "store/connection.h"
#include "store/format.h"
#include "store/idxlock.h"
#include "store/schema.h"
#include "store/sqlite.h"
#include "store/upgrade.h"
#include "store/values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <unistd.h>
#include <vector>

namespace korvex::store {

namespace detail {

// One column of the current row as SQLite gave it; text is kept as bytes until read.
struct Cell {
    int type = SQLITE_NULL;
    qint64 i = 0;
    int off = 0;
    int len = 0;
};

// The columns of one row as read, text kept as bytes until a field is asked for.
struct RowData {
    std::vector<Cell> cells;
    std::vector<char> bytes;
};

// Rows are read this many at a time in the direction of travel: one statement, one read
// lock per window instead of per row.
constexpr int WindowRows = 128;

// Orders stored values the way SQLite's ORDER BY does: null, numbers, text (bytewise).
inline int compareStored(const QVariant& a, const QVariant& b) {
    auto rank = [](const QVariant& v) {
        if (!v.isValid() || v.isNull())
            return 0;
        return v.typeId() == QMetaType::QString ? 2 : 1;
    };
    const int ra = rank(a), rb = rank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (ra == 1) {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ra == 2) {
        const int c = a.toString().toUtf8().compare(b.toString().toUtf8());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return 0;
}

} // namespace detail

using detail::Cell;
using detail::compareStored;
using detail::RowData;
using detail::WindowRows;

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
    bool locked = false;
    bool ownsLockTxn = false;
    int orderIndex = -1;
    QString rowidName;
    sql::Statement fetch;
    sql::Statement keyProbe;
    sql::Statement insertRow;
    sql::Statement updateRow;
    // The rows of the window: n cells per row, text bytes of each row from its offset.
    std::vector<Cell> windowCells;
    std::vector<char> windowBytes;
    std::vector<int> windowByteStart;
    QHash<qint64, int> windowIndex;
    int direction = 1;
    QList<qint64> rowids;
    int pos = -1;
    bool eof = true;
    bool bof = true;
    RowData cur;

    // pending change
    Table::State state = Table::State::Inactive;
    std::vector<QVariant> buf;
    bool modified = false;
    qint64 editRowid = 0;

    int disabled = 0;
    bool pendingReset = false;

    // --- names and files ---
    bool memory() const { return isMemoryName(database); }
    QString baseName() const {
        if (name.endsWith(QLatin1String(".DAT"), Qt::CaseInsensitive))
            return name.left(name.size() - 4);
        return name;
    }
    QString folder() const { return database.isEmpty() ? QDir::currentPath() : database; }
    QString datPath() const { return resolveFile(folder(), baseName() + QStringLiteral(".DAT")); }
    static QString idxPathFor(const QString& dat) {
        const QFileInfo fi(dat);
        const QString stem = fi.fileName().left(fi.fileName().size() - 4);
        return resolveFile(fi.absolutePath(), stem + QStringLiteral(".IDX"));
    }
    QString title() const { return baseName(); }

    // --- errors ---
    [[noreturn]] void throwError(int code, const QString& msg) const { throw DbError(code, msg); }
    void requireOpen() const {
        if (!open)
            throwError(ErrorCode::NotOpen,
                       QStringLiteral("The table '%1' is not open").arg(title()));
    }
    void requireClosed(const char* what) const {
        if (open)
            throwError(ErrorCode::Engine, QStringLiteral("The table '%1' must be closed to %2")
                                              .arg(title(), QLatin1String(what)));
    }
    void requireWritable() const {
        requireOpen();
        if (mode == Table::OpenMode::ReadOnly)
            throwError(ErrorCode::ReadOnlyTable,
                       QStringLiteral("The table '%1' is opened read-only").arg(title()));
        if (fileReadOnly)
            throwError(ErrorCode::ReadOnlyFile,
                       QStringLiteral("The table '%1' cannot be changed: its file or folder is "
                                      "read-only")
                           .arg(title()));
    }
    int fieldPos(const QString& field) const {
        const int i = defs.fieldIndex(field);
        if (i < 0)
            throwError(ErrorCode::FieldNotFound, QStringLiteral("Field '%1' not found").arg(field));
        return i;
    }
    QString ctx(const char* what) const {
        return QStringLiteral("%1 table '%2'").arg(QLatin1String(what), title());
    }

    // --- notifications ---
    void notifyCurrent() {
        if (disabled > 0)
            pendingReset = true;
        else
            emit q->currentChanged();
    }
    void notifyRows() {
        if (disabled > 0)
            pendingReset = true;
        else
            emit q->rowsChanged();
    }
    void setState(Table::State s) {
        if (state == s)
            return;
        state = s;
        emit q->stateChanged(s);
    }

    // --- cursor ---
    void prepareOrder() {
        rowidName = schema::rowidName(defs);
        QStringList marks, sets;
        for (int i = 0; i < WindowRows; ++i)
            marks << QStringLiteral("?");
        fetch = sql::Statement(db,
                               QStringLiteral("SELECT %3,%1 FROM %2 WHERE %3 IN (%4)")
                                   .arg(schema::columnList(defs), names.rows(), rowidName,
                                        marks.join(QLatin1Char(','))),
                               ctx("Reading"));
        marks.clear();
        for (const FieldDef& f : defs.fields) {
            marks << QStringLiteral("?");
            sets << sql::quoteId(f.name) + QStringLiteral("=?");
        }
        insertRow = sql::Statement(
            db,
            QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                .arg(names.rows(), schema::columnList(defs), marks.join(QLatin1Char(','))),
            ctx("Storing a row of"));
        updateRow = sql::Statement(db,
                                   QStringLiteral("UPDATE %1 SET %2 WHERE %3=?")
                                       .arg(names.rows(), sets.join(QLatin1Char(',')), rowidName),
                                   ctx("Storing a row of"));
        invalidate();
        if (orderIndex >= 0) {
            QStringList keys;
            for (const QString& k : defs.indexes[orderIndex].fields)
                keys << sql::quoteId(defs.fields[defs.fieldIndex(k)].name);
            keyProbe =
                sql::Statement(db,
                               QStringLiteral("SELECT %1 FROM %2 WHERE %3=?")
                                   .arg(keys.join(QLatin1Char(',')), names.rows(), rowidName),
                               ctx("Reading"));
        } else {
            keyProbe = sql::Statement();
        }
    }

    void invalidate() {
        windowCells.clear();
        windowBytes.clear();
        windowByteStart.clear();
        windowIndex.clear();
    }

    void loadWindow(int p) {
        invalidate();
        const int n = int(defs.fields.size());
        const int count = int(rowids.size());
        const int start = direction >= 0 ? p : std::max(0, p - WindowRows + 1);
        const int end = std::min(count, start + WindowRows);
        sqlite3_stmt* st = fetch.handle();
        for (int i = 0; i < WindowRows; ++i) {
            if (start + i < end)
                sqlite3_bind_int64(st, i + 1, rowids[start + i]);
            else
                sqlite3_bind_null(st, i + 1);
        }
        windowIndex.reserve(end - start);
        int r = 0;
        while (fetch.step()) {
            windowByteStart.push_back(int(windowBytes.size()));
            const int base = int(windowBytes.size());
            for (int c = 0; c < n; ++c) {
                Cell cell;
                cell.type = sqlite3_column_type(st, c + 1);
                if (cell.type == SQLITE_INTEGER) {
                    cell.i = sqlite3_column_int64(st, c + 1);
                } else if (cell.type != SQLITE_NULL) {
                    const auto* b = reinterpret_cast<const char*>(sqlite3_column_text(st, c + 1));
                    cell.len = sqlite3_column_bytes(st, c + 1);
                    cell.off = int(windowBytes.size()) - base;
                    windowBytes.insert(windowBytes.end(), b, b + cell.len);
                    cell.type = SQLITE_TEXT;
                }
                windowCells.push_back(cell);
            }
            windowIndex.insert(sqlite3_column_int64(st, 0), r++);
        }
        windowByteStart.push_back(int(windowBytes.size()));
        // Never leave a statement open: it would hold a read lock that stops other writers.
        sqlite3_reset(st);
    }

    void loadOrder() {
        invalidate();
        sql::Statement s(db,
                         QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                             .arg(rowidName, names.rows(), schema::orderBy(defs, orderIndex)),
                         ctx("Reading"));
        rowids.clear();
        while (s.step())
            rowids.append(s.int64(0));
    }

    void fetchRow() {
        const size_t n = size_t(defs.fields.size());
        if (pos < 0 || pos >= rowids.size()) {
            cur.cells.assign(n, Cell{});
            cur.bytes.clear();
            return;
        }
        auto it = windowIndex.constFind(rowids[pos]);
        if (it == windowIndex.constEnd()) {
            loadWindow(pos);
            it = windowIndex.constFind(rowids[pos]);
        }
        if (it == windowIndex.constEnd()) { // deleted by another handle since the last read
            cur.cells.assign(n, Cell{});
            cur.bytes.clear();
            return;
        }
        const size_t r = size_t(*it);
        const auto cellsFrom = windowCells.begin() + std::ptrdiff_t(r * n);
        cur.cells.assign(cellsFrom, cellsFrom + std::ptrdiff_t(n));
        cur.bytes.assign(windowBytes.begin() + windowByteStart[r],
                         windowBytes.begin() + windowByteStart[r + 1]);
    }

    QVariant decode(int c) const {
        if (size_t(c) >= cur.cells.size())
            return QVariant();
        const Cell& cell = cur.cells[size_t(c)];
        if (cell.type == SQLITE_NULL)
            return QVariant();
        const FieldType t = defs.fields[c].type;
        if (cell.type == SQLITE_INTEGER) {
            switch (t) {
            case FieldType::Integer:
                return QVariant(int(cell.i));
            case FieldType::Boolean:
                return QVariant(cell.i != 0);
            case FieldType::Date:
                return QVariant();
            case FieldType::Text:
            case FieldType::Memo:
                return QVariant(QString::number(cell.i));
            }
        }
        const char* p = cur.bytes.data() + cell.off;
        switch (t) {
        case FieldType::Date: {
            const QDate d = values::parseIsoDate(p, cell.len);
            return d.isValid() ? QVariant(d) : QVariant();
        }
        case FieldType::Integer:
            return QVariant(QByteArray(p, cell.len).toInt());
        case FieldType::Boolean:
            return QVariant(QByteArray(p, cell.len).toInt() != 0);
        case FieldType::Text:
        case FieldType::Memo:
            break;
        }
        return QVariant(QString::fromUtf8(p, cell.len));
    }

    QVariant valueAt(int c) const {
        if (state == Table::State::Edit || state == Table::State::Insert)
            return buf[size_t(c)];
        return decode(c);
    }

    void moveTo(int p) {
        direction = p >= pos ? 1 : -1;
        pos = rowids.isEmpty() ? -1 : std::clamp(p, 0, int(rowids.size()) - 1);
        eof = bof = rowids.isEmpty();
        fetchRow();
        notifyCurrent();
    }

    // Stores or drops a pending change before the cursor moves.
    void settle() {
        if (state == Table::State::Edit || state == Table::State::Insert) {
            if (modified)
                q->post();
            else
                dropChange();
        }
    }

    void dropChange() {
        const bool wasInsert = state == Table::State::Insert;
        buf.clear();
        modified = false;
        setState(Table::State::Browse);
        if (wasInsert)
            notifyCurrent();
    }

    // Puts a posted row into the in-memory order without reading the whole order again.
    void place(qint64 rowid, const QVariantList& keyValues, bool inserted) {
        if (!inserted) {
            if (pos >= 0 && pos < rowids.size() && rowids[pos] == rowid)
                rowids.removeAt(pos);
            else
                rowids.removeOne(rowid);
        }
        auto less = [&](qint64 other) { // other row sorts before the posted one
            if (orderIndex >= 0) {
                keyProbe.bindInt(1, other);
                QVariantList ok;
                if (keyProbe.step())
                    for (int k = 0; k < keyValues.size(); ++k)
                        ok << keyProbe.storage(k);
                sqlite3_reset(keyProbe.handle());
                for (int k = 0; k < keyValues.size(); ++k) {
                    const int c = compareStored(ok.value(k), keyValues[k]);
                    if (c != 0)
                        return c < 0;
                }
            }
            return other < rowid;
        };
        int lo = 0, hi = int(rowids.size());
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (less(rowids[mid]))
                lo = mid + 1;
            else
                hi = mid;
        }
        rowids.insert(lo, rowid);
        pos = lo;
        eof = bof = false;
        fetchRow();
    }

    void selectIndex(const QString& idx) {
        if (idx.isEmpty()) {
            orderIndex = -1;
            return;
        }
        const int i = defs.indexIndex(idx);
        if (i < 0)
            throwError(ErrorCode::IndexNotFound, QStringLiteral("Index '%1' not found").arg(idx));
        orderIndex = i;
    }

    // --- opening ---
    // Opens a file connection for work on a closed handle: checked, locked, current format.
    void openWork(connection::Handle& h, IdxLock& l, IdxLock::Kind kind, bool writable) {
        const QString dat = datPath();
        const int v = connection::inspect(dat, title());
        if (v >= 0)
            connection::requireCurrent(v, title());
        l.acquire(idxPathFor(dat), kind, title());
        int version = 0;
        h.reset(connection::open(dat, writable, title(), &version));
        connection::requireCurrent(version, title());
    }

    bool pathReadOnly(const QString& dat) const {
        return isReadOnlyPath(dat) || isReadOnlyPath(QFileInfo(dat).absolutePath());
    }

    void closeAll() {
        if (locked && ownsLockTxn && db)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        locked = ownsLockTxn = false;
        fetch = sql::Statement();
        keyProbe = sql::Statement();
        insertRow = sql::Statement();
        updateRow = sql::Statement();
        invalidate();
        fileDb.reset();
        db = nullptr;
        lock.release(); // after SQLite has let go of the file
        open = false;
        rowids.clear();
        cur = RowData();
        buf.clear();
        modified = false;
        pos = -1;
        eof = bof = true;
    }
};

} // namespace korvex::store
