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

namespace {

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
int compareStored(const QVariant& a, const QVariant& b) {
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

} // namespace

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

Table::Table(QObject* parent) : QObject(parent), d(std::make_unique<TablePrivate>(this)) {}

Table::~Table() {
    try {
        close();
    } catch (...) {
    }
}

// --- addressing ---

void Table::setDatabaseName(const QString& folderOrMemory) {
    d->database = folderOrMemory;
}
QString Table::databaseName() const {
    return d->database;
}

void Table::setTableName(const QString& nameOrPath) {
    if (nameOrPath.contains(QLatin1Char('/'))) {
        const QFileInfo fi(nameOrPath);
        d->database = fi.absolutePath();
        d->name = fi.fileName();
    } else {
        d->name = nameOrPath;
    }
}

QString Table::tableName() const {
    return d->name;
}
bool Table::isMemory() const {
    return d->memory();
}

QString Table::filePath() const {
    if (d->memory())
        return QString();
    const QString p = d->datPath();
    return QFileInfo::exists(p) ? p : QString();
}

void Table::setIndexName(const QString& name) {
    if (!d->open) {
        d->indexName = name;
        return;
    }
    d->settle();
    const int old = d->orderIndex;
    d->selectIndex(name);
    d->indexName = name;
    if (old == d->orderIndex && d->fetch.valid())
        return;
    const qint64 current = d->pos >= 0 ? d->rowids[d->pos] : 0;
    d->prepareOrder();
    d->loadOrder();
    const int p = d->rowids.indexOf(current);
    d->notifyRows();
    d->moveTo(p < 0 ? 0 : p);
}

QString Table::indexName() const {
    return d->indexName;
}
void Table::setOpenMode(OpenMode mode) {
    d->mode = mode;
}
Table::OpenMode Table::openMode() const {
    return d->mode;
}

// --- definitions ---

const TableDefs& Table::defs() const {
    return d->defs;
}

void Table::setDefs(const TableDefs& defs) {
    if (d->open)
        d->throwError(ErrorCode::Engine,
                      QStringLiteral("The definitions of the open table '%1' cannot be replaced")
                          .arg(d->title()));
    d->defs = defs;
}

void Table::readDefs() {
    if (d->open)
        return;
    if (d->memory()) {
        const int id = connection::memoryTable(d->baseName());
        if (id < 0)
            d->throwError(ErrorCode::TableNotFound,
                          QStringLiteral("Table '%1' does not exist").arg(d->title()));
        d->defs = schema::read(connection::memory(), schema::Names{QStringLiteral("m%1_").arg(id)},
                               d->title());
        return;
    }
    const QString dat = d->datPath();
    const int v = connection::inspect(dat, d->title());
    if (v >= 0)
        connection::requireCurrent(v, d->title());
    int version = 0;
    connection::Handle h(connection::open(dat, !d->pathReadOnly(dat), d->title(), &version));
    connection::requireCurrent(version, d->title());
    d->defs = schema::read(h.get(), schema::fileNames(), d->title());
}

// --- table level ---

bool Table::exists() const {
    if (d->open)
        return true;
    if (d->memory())
        return connection::memoryTable(d->baseName()) >= 0;
    return QFileInfo::exists(d->datPath());
}

void Table::createTable() {
    const QString title = d->title();
    if (title.isEmpty())
        d->throwError(ErrorCode::BadDefinition, QStringLiteral("The table has no name"));
    if (exists())
        d->throwError(ErrorCode::TableExists,
                      QStringLiteral("Table '%1' already exists").arg(title));
    schema::validate(d->defs, title);
    if (d->memory()) {
        sqlite3* m = connection::memory();
        sql::Transaction t(m, d->ctx("Creating"));
        const int id = connection::addMemoryTable(d->baseName());
        schema::create(m, schema::Names{QStringLiteral("m%1_").arg(id)}, d->defs, title);
        t.commit();
        return;
    }
    const QString folder = d->folder();
    const QFileInfo fi(folder);
    if (!fi.isDir())
        d->throwError(ErrorCode::IoError,
                      QStringLiteral("The table '%1' cannot be created: the folder '%2' does "
                                     "not exist")
                          .arg(title, folder));
    if (isReadOnlyPath(folder))
        d->throwError(ErrorCode::ReadOnlyFile,
                      QStringLiteral("The table '%1' cannot be created: the folder '%2' is "
                                     "read-only")
                          .arg(title, folder));
    const QString finalPath = QDir(folder).filePath(d->baseName() + QStringLiteral(".DAT"));
    // Built under a name no folder walk picks up, then moved into place in one step, so a
    // crash never leaves half a table.
    const QString temp =
        QDir(folder).filePath(QStringLiteral(".%1.creating-%2").arg(d->baseName()).arg(getpid()));
    QFile::remove(temp);
    try {
        connection::Handle h(connection::create(temp, title));
        sql::Transaction t(h.get(), d->ctx("Creating"));
        sql::exec(h.get(),
                  QStringLiteral("PRAGMA application_id=%1; PRAGMA user_version=%2;")
                      .arg(format::ApplicationId)
                      .arg(format::CurrentVersion),
                  d->ctx("Creating"));
        schema::create(h.get(), schema::fileNames(), d->defs, title);
        t.commit();
    } catch (...) {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
        throw;
    }
    const QString idx = TablePrivate::idxPathFor(finalPath);
    if (!QFileInfo::exists(idx)) {
        QFile f(idx);
        if (!f.open(QIODevice::WriteOnly)) {
            QFile::remove(temp);
            d->throwError(
                ErrorCode::IoError,
                QStringLiteral("The table '%1' cannot be created: %2").arg(title, f.errorString()));
        }
    }
    const QByteArray from = QFile::encodeName(temp), to = QFile::encodeName(finalPath);
    if (::link(from.constData(), to.constData()) != 0) {
        const int err = errno;
        QFile::remove(temp);
        if (err == EEXIST)
            d->throwError(ErrorCode::TableExists,
                          QStringLiteral("Table '%1' already exists").arg(title));
        d->throwError(ErrorCode::IoError, QStringLiteral("The table '%1' cannot be created: %2")
                                              .arg(title, QString::fromLocal8Bit(strerror(err))));
    }
    QFile::remove(temp);
}

void Table::emptyTable() {
    if (d->open) {
        d->requireWritable();
        if (d->state == State::Edit || d->state == State::Insert)
            d->dropChange();
        sql::Transaction t(d->db, d->ctx("Emptying"));
        sql::exec(d->db, QStringLiteral("DELETE FROM %1").arg(d->names.rows()), d->ctx("Emptying"));
        t.commit();
        d->rowids.clear();
        d->invalidate();
        d->notifyRows();
        d->moveTo(0);
        return;
    }
    if (d->memory()) {
        const int id = connection::memoryTable(d->baseName());
        if (id < 0)
            d->throwError(ErrorCode::TableNotFound,
                          QStringLiteral("Table '%1' does not exist").arg(d->title()));
        sql::exec(connection::memory(),
                  QStringLiteral("DELETE FROM %1")
                      .arg(schema::Names{QStringLiteral("m%1_").arg(id)}.rows()),
                  d->ctx("Emptying"));
        return;
    }
    connection::Handle h;
    IdxLock l;
    d->openWork(h, l, IdxLock::Kind::Shared, true);
    sql::Transaction t(h.get(), d->ctx("Emptying"));
    sql::exec(h.get(), QStringLiteral("DELETE FROM %1").arg(schema::fileNames().rows()),
              d->ctx("Emptying"));
    t.commit();
    h.reset();
}

void Table::deleteTable() {
    close();
    if (d->memory()) {
        const int id = connection::memoryTable(d->baseName());
        if (id < 0)
            d->throwError(ErrorCode::TableNotFound,
                          QStringLiteral("Table '%1' does not exist").arg(d->title()));
        sqlite3* m = connection::memory();
        sql::Transaction t(m, d->ctx("Deleting"));
        schema::drop(m, schema::Names{QStringLiteral("m%1_").arg(id)}, d->title());
        connection::removeMemoryTable(id);
        t.commit();
        return;
    }
    const QString dat = d->datPath();
    const QFileInfo fi(dat);
    if (!fi.exists())
        d->throwError(ErrorCode::TableNotFound,
                      QStringLiteral("Table '%1' does not exist").arg(d->title()));
    if (isReadOnlyPath(fi.absolutePath()))
        d->throwError(ErrorCode::ReadOnlyFile,
                      QStringLiteral("The table '%1' cannot be deleted: the folder is read-only")
                          .arg(d->title()));
    if (fi.isDir())
        d->throwError(ErrorCode::NotATable,
                      QStringLiteral("The table '%1' cannot be deleted: '%2' is a folder")
                          .arg(d->title(), fi.fileName()));
    const QString idx = TablePrivate::idxPathFor(dat);
    IdxLock l;
    l.acquire(idx, IdxLock::Kind::Exclusive, d->title());
    if (!QFile::remove(dat))
        d->throwError(ErrorCode::IoError,
                      QStringLiteral("The table '%1' cannot be deleted").arg(d->title()));
    QFile::remove(dat + QStringLiteral("-journal"));
    QFile::remove(idx);
    l.release();
}

void Table::addIndex(const QString& name, const QString& field) {
    auto apply = [&](sqlite3* db, const schema::Names& n, TableDefs defs) {
        if (name.trimmed().isEmpty())
            d->throwError(ErrorCode::BadDefinition,
                          QStringLiteral("An index of table '%1' needs a name").arg(d->title()));
        if (defs.indexIndex(name) >= 0)
            d->throwError(ErrorCode::BadDefinition,
                          QStringLiteral("Index '%1' already exists").arg(name));
        const int f = defs.fieldIndex(field);
        if (f < 0)
            d->throwError(ErrorCode::FieldNotFound,
                          QStringLiteral("Field '%1' not found").arg(field));
        defs.indexes << IndexDef{name, {defs.fields[f].name}, false};
        sql::Transaction t(db, d->ctx("Adding an index to"));
        schema::addIndex(db, n, defs, int(defs.indexes.size()) - 1, d->title());
        t.commit();
        return defs;
    };
    if (d->open) {
        d->requireWritable();
        d->defs = apply(d->db, d->names, d->defs);
        return;
    }
    if (d->memory()) {
        const int id = connection::memoryTable(d->baseName());
        if (id < 0)
            d->throwError(ErrorCode::TableNotFound,
                          QStringLiteral("Table '%1' does not exist").arg(d->title()));
        const schema::Names n{QStringLiteral("m%1_").arg(id)};
        d->defs = apply(connection::memory(), n, schema::read(connection::memory(), n, d->title()));
        return;
    }
    connection::Handle h;
    IdxLock l;
    d->openWork(h, l, IdxLock::Kind::Exclusive, true);
    d->defs =
        apply(h.get(), schema::fileNames(), schema::read(h.get(), schema::fileNames(), d->title()));
}

void Table::upgradeTable() {
    close();
    if (d->memory())
        return;
    upgrade::upgradeFile(d->datPath(), TablePrivate::idxPathFor(d->datPath()), d->title());
}

void Table::open() {
    if (d->open)
        return;
    try {
        if (d->memory()) {
            const int id = connection::memoryTable(d->baseName());
            if (id < 0)
                d->throwError(ErrorCode::TableNotFound,
                              QStringLiteral("Table '%1' does not exist").arg(d->title()));
            d->db = connection::memory();
            d->names = schema::Names{QStringLiteral("m%1_").arg(id)};
            d->fileReadOnly = false;
        } else {
            const QString dat = d->datPath();
            const bool ro = d->pathReadOnly(dat);
            if (ro && d->mode == OpenMode::Exclusive && QFileInfo::exists(dat))
                d->throwError(ErrorCode::ReadOnlyFile,
                              QStringLiteral("The table '%1' cannot be opened exclusively: its "
                                             "file or folder is read-only")
                                  .arg(d->title()));
            d->openWork(d->fileDb, d->lock,
                        d->mode == OpenMode::Exclusive ? IdxLock::Kind::Exclusive
                                                       : IdxLock::Kind::Shared,
                        !ro);
            d->db = d->fileDb.get();
            d->names = schema::fileNames();
            d->fileReadOnly = ro;
            if (d->mode == OpenMode::ReadOnly)
                sql::exec(d->db, QStringLiteral("PRAGMA query_only=1"), d->ctx("Opening"));
        }
        d->defs = schema::read(d->db, d->names, d->title());
        d->selectIndex(d->indexName);
        d->prepareOrder();
        d->loadOrder();
    } catch (...) {
        d->closeAll();
        throw;
    }
    d->open = true;
    d->setState(State::Browse);
    d->notifyRows();
    d->moveTo(0);
}

void Table::close() {
    if (!d->open)
        return;
    d->closeAll();
    d->setState(State::Inactive);
    d->notifyRows();
    d->notifyCurrent();
}

bool Table::isOpen() const {
    return d->open;
}

void Table::lockTable() {
    d->requireWritable();
    if (d->locked)
        return;
    if (sqlite3_get_autocommit(d->db)) {
        const int rc = sqlite3_exec(d->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            if ((rc & 0xff) == SQLITE_BUSY)
                d->throwError(
                    ErrorCode::TableLocked,
                    QStringLiteral("The table '%1' is locked by another user").arg(d->title()));
            sql::fail(d->db, rc, d->ctx("Locking"));
        }
        d->ownsLockTxn = true;
    }
    d->locked = true;
}

void Table::unlockTable() {
    if (!d->locked)
        return;
    d->settle();
    if (d->ownsLockTxn)
        sql::exec(d->db, QStringLiteral("COMMIT"), d->ctx("Storing the locked work of"));
    d->locked = d->ownsLockTxn = false;
}

void Table::rollbackLock() {
    if (!d->locked)
        return;
    if (d->state == State::Edit || d->state == State::Insert)
        d->dropChange();
    if (d->ownsLockTxn)
        sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
    d->locked = d->ownsLockTxn = false;
    const int oldPos = d->pos;
    d->loadOrder();
    d->notifyRows();
    d->moveTo(oldPos);
}

bool Table::isLocked() const {
    return d->locked;
}

// --- cursor ---

void Table::first() {
    d->requireOpen();
    d->settle();
    d->moveTo(0);
}

void Table::last() {
    d->requireOpen();
    d->settle();
    d->moveTo(int(d->rowids.size()) - 1);
}

void Table::next() {
    d->requireOpen();
    d->settle();
    if (d->pos + 1 >= d->rowids.size()) {
        d->eof = true;
        return;
    }
    d->moveTo(d->pos + 1);
}

void Table::prior() {
    d->requireOpen();
    d->settle();
    if (d->pos <= 0) {
        d->bof = true;
        return;
    }
    d->moveTo(d->pos - 1);
}

bool Table::eof() const {
    return d->eof;
}
bool Table::bof() const {
    return d->bof;
}
int Table::recordCount() const {
    return d->open ? int(d->rowids.size()) : 0;
}
int Table::recNo() const {
    return d->pos + 1;
}

void Table::setRecNo(int recNo) {
    d->requireOpen();
    d->settle();
    if (recNo < 1 || recNo > d->rowids.size())
        d->throwError(ErrorCode::RecordNotFound,
                      QStringLiteral("Row %1 is not in table '%2'").arg(recNo).arg(d->title()));
    d->moveTo(recNo - 1);
}

void Table::refresh() {
    d->requireOpen();
    d->settle();
    const qint64 current = d->pos >= 0 ? d->rowids[d->pos] : 0;
    const int oldPos = d->pos;
    d->loadOrder();
    const int p = d->rowids.indexOf(current);
    d->notifyRows();
    d->moveTo(p >= 0 ? p : oldPos);
}

Table::Bookmark Table::bookmark() const {
    if (d->state == State::Insert || d->pos < 0)
        return 0;
    return d->rowids[d->pos];
}

bool Table::bookmarkValid(Bookmark b) const {
    return b != 0 && d->rowids.contains(b);
}

void Table::gotoBookmark(Bookmark b) {
    d->requireOpen();
    d->settle();
    const int p = b != 0 ? int(d->rowids.indexOf(b)) : -1;
    if (p < 0)
        d->throwError(
            ErrorCode::RecordNotFound,
            QStringLiteral("The remembered row of table '%1' no longer exists").arg(d->title()));
    d->moveTo(p);
}

bool Table::findKey(const QVariantList& keys) {
    d->requireOpen();
    d->settle();
    if (d->orderIndex < 0)
        d->throwError(ErrorCode::IndexNotFound,
                      QStringLiteral("No index of table '%1' is selected").arg(d->title()));
    const IndexDef& ix = d->defs.indexes[d->orderIndex];
    if (keys.isEmpty() || keys.size() > ix.fields.size())
        d->throwError(ErrorCode::InvalidValue,
                      QStringLiteral("The index '%1' has %2 key fields, %3 values given")
                          .arg(ix.name)
                          .arg(ix.fields.size())
                          .arg(keys.size()));
    QStringList where;
    QVariantList stored;
    for (int k = 0; k < keys.size(); ++k) {
        const FieldDef& f = d->defs.fields[d->defs.fieldIndex(ix.fields[k])];
        where << sql::quoteId(f.name) + QStringLiteral(" IS ?");
        stored << values::toStorage(f, keys[k], d->title());
    }
    sql::Statement s(d->db,
                     QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
                         .arg(d->rowidName, d->names.rows(), where.join(QStringLiteral(" AND ")),
                              schema::orderBy(d->defs, d->orderIndex)),
                     d->ctx("Searching"));
    for (int k = 0; k < stored.size(); ++k)
        s.bind(k + 1, stored[k]);
    if (!s.step())
        return false;
    const qint64 rowid = s.int64(0);
    s.reset();
    int p = int(d->rowids.indexOf(rowid));
    if (p < 0) { // added by another handle since the order was read
        d->loadOrder();
        p = int(d->rowids.indexOf(rowid));
        d->notifyRows();
    }
    d->moveTo(p);
    return true;
}

bool Table::locate(const QString& field, const QVariant& value) {
    d->requireOpen();
    d->settle();
    const int c = d->fieldPos(field);
    QVariant stored;
    try {
        stored = values::toStorage(d->defs.fields[c], value, d->title());
    } catch (const DbError&) {
        return false; // no row can hold a value the field cannot take
    }
    sql::Statement s(d->db,
                     QStringLiteral("SELECT %1 FROM %2 WHERE %3 IS ? ORDER BY %4 LIMIT 1")
                         .arg(d->rowidName, d->names.rows(), sql::quoteId(d->defs.fields[c].name),
                              schema::orderBy(d->defs, d->orderIndex)),
                     d->ctx("Searching"));
    s.bind(1, stored);
    if (!s.step())
        return false;
    const qint64 rowid = s.int64(0);
    s.reset();
    int p = int(d->rowids.indexOf(rowid));
    if (p < 0) {
        d->loadOrder();
        p = int(d->rowids.indexOf(rowid));
        d->notifyRows();
    }
    d->moveTo(p);
    return true;
}

// --- editing ---

Table::State Table::state() const {
    return d->state;
}
bool Table::isModified() const {
    return d->modified;
}

void Table::edit() {
    d->requireWritable();
    if (d->state == State::Edit || d->state == State::Insert)
        return;
    if (d->pos < 0) {
        append(); // editing an empty table starts a new row, as data-aware views expect
        return;
    }
    d->invalidate();
    d->fetchRow(); // the latest stored values
    const int n = int(d->defs.fields.size());
    d->buf.assign(size_t(n), QVariant());
    for (int c = 0; c < n; ++c)
        d->buf[size_t(c)] = d->decode(c);
    d->editRowid = d->rowids[d->pos];
    d->modified = false;
    d->setState(State::Edit);
}

void Table::append() {
    d->requireWritable();
    d->settle();
    emit beforeInsert();
    d->buf.assign(size_t(d->defs.fields.size()), QVariant());
    d->modified = false;
    d->editRowid = 0;
    d->setState(State::Insert);
    d->notifyCurrent();
    emit newRecord();
}

void Table::insert() {
    append();
}

void Table::post() {
    d->requireOpen();
    if (d->state != State::Edit && d->state != State::Insert)
        d->throwError(ErrorCode::NotEditing,
                      QStringLiteral("The table '%1' is not being edited").arg(d->title()));
    d->requireWritable();
    const int n = int(d->defs.fields.size());
    QVariantList stored;
    for (int c = 0; c < n; ++c)
        stored << values::toStorage(d->defs.fields[c], d->buf[size_t(c)], d->title());
    const bool inserting = d->state == State::Insert;
    qint64 rowid = d->editRowid;
    {
        sql::Transaction t(d->db, d->ctx("Storing a row of"));
        if (inserting) {
            sql::Statement& st = d->insertRow;
            st.reset();
            for (int c = 0; c < n; ++c)
                st.bind(c + 1, stored[c]);
            st.run();
            rowid = sqlite3_last_insert_rowid(d->db);
        } else {
            sql::Statement& st = d->updateRow;
            st.reset();
            for (int c = 0; c < n; ++c)
                st.bind(c + 1, stored[c]);
            st.bindInt(n + 1, rowid);
            st.run();
        }
        t.commit();
    }
    QVariantList keyValues;
    if (d->orderIndex >= 0)
        for (const QString& k : d->defs.indexes[d->orderIndex].fields)
            keyValues << stored[d->defs.fieldIndex(k)];
    d->buf.clear();
    d->modified = false;
    d->setState(State::Browse);
    d->invalidate();
    d->place(rowid, keyValues, inserting);
    d->notifyRows();
    d->notifyCurrent();
}

void Table::cancel() {
    if (d->state != State::Edit && d->state != State::Insert)
        return;
    d->dropChange();
    d->fetchRow();
    d->notifyCurrent();
}

void Table::remove() {
    d->requireOpen();
    if (d->state == State::Insert) {
        cancel();
        return;
    }
    if (d->state == State::Edit)
        d->dropChange();
    d->requireWritable();
    if (d->pos < 0)
        d->throwError(ErrorCode::RecordNotFound,
                      QStringLiteral("The table '%1' has no row to delete").arg(d->title()));
    const qint64 rowid = d->rowids[d->pos];
    {
        sql::Transaction t(d->db, d->ctx("Deleting a row of"));
        sql::Statement s(
            d->db, QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(d->names.rows(), d->rowidName),
            d->ctx("Deleting a row of"));
        s.bindInt(1, rowid);
        s.run();
        t.commit();
    }
    const int p = d->pos;
    d->rowids.removeAt(p);
    d->invalidate();
    d->notifyRows();
    d->moveTo(p);
}

// --- fields ---

int Table::fieldCount() const {
    return int(d->defs.fields.size());
}
QString Table::fieldName(int i) const {
    return d->defs.fields.value(i).name;
}
bool Table::hasField(const QString& name) const {
    return d->defs.fieldIndex(name) >= 0;
}

bool Table::isNull(const QString& field) const {
    const QVariant v = value(field);
    return !v.isValid() || v.isNull();
}

QVariant Table::value(const QString& field) const {
    const int c = d->fieldPos(field);
    if (!d->open)
        return QVariant();
    return d->valueAt(c);
}

QString Table::text(const QString& field) const {
    const QVariant v = value(field);
    switch (v.typeId()) {
    case QMetaType::QDate:
        return values::isoDate(v.toDate());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.isValid() ? v.toString() : QString(QLatin1String(""));
    }
}

int Table::integer(const QString& field) const {
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QDate)
        return 0;
    return v.toInt();
}

QDate Table::date(const QString& field) const {
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QString) {
        const QByteArray u = v.toString().toUtf8();
        return values::parseIsoDate(u.constData(), int(u.size()));
    }
    return QDate();
}

bool Table::boolean(const QString& field) const {
    return value(field).toBool();
}

void Table::setValue(const QString& field, const QVariant& value) {
    const int c = d->fieldPos(field);
    if (d->state != State::Edit && d->state != State::Insert)
        d->throwError(ErrorCode::NotEditing,
                      QStringLiteral("The table '%1' is not being edited").arg(d->title()));
    const FieldDef& f = d->defs.fields[c];
    const QVariant stored = values::toStorage(f, value, d->title());
    d->buf[size_t(c)] = values::fromStorage(f.type, stored);
    d->modified = true;
    if (d->disabled > 0)
        d->pendingReset = true;
    else
        emit fieldChanged(f.name);
}

void Table::clear(const QString& field) {
    setValue(field, QVariant());
}

// --- screen updates ---

void Table::disableControls() {
    ++d->disabled;
}

void Table::enableControls() {
    if (d->disabled == 0)
        return;
    if (--d->disabled == 0 && d->pendingReset) {
        d->pendingReset = false;
        emit rowsChanged();
        emit currentChanged();
    }
}

bool Table::controlsDisabled() const {
    return d->disabled > 0;
}

} // namespace korvex::store

namespace korvex::store {

QVariant Table::valueAt(int recNo, int fieldIndex) const {
    if (!d->open || fieldIndex < 0 || fieldIndex >= d->defs.fields.size() || recNo < 1 ||
        recNo > d->rowids.size())
        return QVariant();
    if (recNo - 1 == d->pos)
        return d->valueAt(fieldIndex);
    // Read through the window, keeping the current row's cells as they are.
    TablePrivate& p = *d;
    RowData saved = std::move(p.cur);
    const int savedPos = p.pos;
    const int savedDirection = p.direction;
    p.pos = recNo - 1;
    QVariant v;
    try {
        p.fetchRow();
        v = p.decode(fieldIndex);
    } catch (...) {
        p.pos = savedPos;
        p.direction = savedDirection;
        p.cur = std::move(saved);
        throw;
    }
    p.pos = savedPos;
    p.direction = savedDirection;
    p.cur = std::move(saved);
    return v;
}

} // namespace korvex::store
