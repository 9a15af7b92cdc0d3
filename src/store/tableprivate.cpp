/*
 * Holds the cursor, the field access and the write transactions behind a table handle. The current
 * row is row `cur` of the window `rows`; moves read into `spare` and swap it in through
 * setWindow(), so a read that finds nothing leaves the old window in place. pos and count are
 * caches in which -1 means unknown, filled when asked for or corrected by a walk that reaches an
 * end. prepareOrder() needs the connection, names, definitions and chosen index in place, and
 * makes the statements that later reads and writes run. A write passes requireWritable() and then
 * runs in a WriteTransaction, which joins a transaction already running.
 */
#include "store/tableprivate.h"

#include "store/files.h"
#include "store/format.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace korvex::store {

// --- names and files ---

bool TablePrivate::memory() const {
    return isMemoryName(database);
}

QString TablePrivate::baseName() const {
    // The four characters are the extension with its dot: "Orders.dat" gives "Orders", and a name
    // without it stays whole.
    if (name.endsWith(QLatin1String(".DAT"), Qt::CaseInsensitive))
        return name.left(name.size() - 4);
    return name;
}

void TablePrivate::setName(const QString& n) {
    name = n;
    titleText = baseName();
}

void TablePrivate::setDefs(const TableDefs& d) {
    defs = d;
    // The slots hold positions in the old definitions; kept, they would lead a known name to the
    // wrong field.
    recentFields.fill(NameSlot());
    recentNext = recentHit = 0;
}

QString TablePrivate::folder() const {
    return database.isEmpty() ? QDir::currentPath() : database;
}

QString TablePrivate::datPath() const {
    return resolveFile(folder(), baseName() + QStringLiteral(".DAT"));
}

// --- errors ---

void TablePrivate::throwError(int code, const QString& msg) const {
    throw DbError(code, msg);
}

void TablePrivate::notFound() const {
    throwError(ErrorCode::TableNotFound, QStringLiteral("Table '%1' does not exist").arg(title()));
}

void TablePrivate::rowDeleted() const {
    throwError(ErrorCode::RowDeleted,
               QStringLiteral("The row was deleted by another user (table '%1')").arg(title()));
}

void TablePrivate::requireOpen() const {
    if (!open)
        throwError(ErrorCode::NotOpen, QStringLiteral("The table '%1' is not open").arg(title()));
}

void TablePrivate::requireWritable() const {
    requireOpen();
    if (mode == Table::OpenMode::ReadOnly)
        throwError(ErrorCode::ReadOnlyTable,
                   QStringLiteral("The table '%1' is opened read-only").arg(title()));
    // Asked again at every write transaction: a file or folder made read-only since the open
    // refuses changes too, also to a user whom the system would let write (root, or through
    // the file SQLite holds open). Inside a lock the lock's start asked already; asking the
    // file system again for every row of a long locked series costs more than the rows.
    // The reason is told as it is: a file gone is no read-only file.
    const bool ask = !locked && !openDat.isEmpty();
    if (ask && !QFileInfo::exists(openDat))
        throwError(ErrorCode::FileGone,
                   QStringLiteral("The table '%1' cannot be changed: its file no longer exists")
                       .arg(title()));
    // The folder matters as well as the file because SQLite creates its rollback journal beside
    // the database.
    if (ask && isReadOnlyPath(QFileInfo(openDat).absolutePath()))
        throwError(ErrorCode::ReadOnlyFile,
                   QStringLiteral("The table '%1' cannot be changed: the folder is read-only")
                       .arg(title()));
    // fileReadOnly refuses the write even inside a lock, where the file system is not asked again.
    if (fileReadOnly || (ask && pathReadOnly(openDat)))
        throwError(
            ErrorCode::ReadOnlyFile,
            QStringLiteral("The table '%1' cannot be changed: its file is read-only").arg(title()));
}

int TablePrivate::findField(const QString& field) const {
    // Callers name fields in the same order row after row: the search starts at the last
    // name found.
    const size_t kept = std::min(recentNext, recentFields.size());
    // recentNext grows without wrapping, so kept is 3 after three names and stays 12 from the
    // twelfth on. With no names kept the loop does not run.
    size_t at = recentHit;
    for (size_t k = 0; k < kept; ++k) {
        const NameSlot& slot = recentFields[at];
        // Compares the address of the text, not its characters. The size is needed too, since raw
        // data can show a shorter piece of the same buffer.
        if (slot.name.constData() == field.constData() && slot.name.size() == field.size()) {
            recentHit = at;
            return slot.field;
        }
        if (++at == kept)
            at = 0;
    }
    const int i = defs.fieldIndex(field);
    if (i < 0)
        throwError(ErrorCode::FieldNotFound, QStringLiteral("Field '%1' not found").arg(field));
    // Fills the slots in a ring: with recentNext at 12 the new name goes to slot 0, over the
    // oldest one. Unknown names have thrown above, so a filled slot holds a valid position.
    recentHit = recentNext++ % recentFields.size();
    recentFields[recentHit] = NameSlot{field, i};
    return i;
}

// For a table titled Orders, ctx("Reading") gives "Reading table 'Orders'".
QString TablePrivate::ctx(const char* what) const {
    return QStringLiteral("%1 table '%2'").arg(QLatin1String(what), title());
}

int TablePrivate::memoryTableId() const {
    const int id = connection::memoryTable(baseName());
    if (id < 0)
        notFound();
    return id;
}

// --- notifications ---

void TablePrivate::notifyCurrent() {
    // While notifications are held back, any number of changes leaves just this one flag.
    if (disabled > 0)
        pendingReset = true;
    else if (heard(CurrentChanged))
        emit q->currentChanged();
}

void TablePrivate::notifyRows() {
    // Cleared even while notifications are held back, because a view may still ask for rows and
    // must not get the old ones.
    peek.clear();
    if (disabled > 0)
        pendingReset = true;
    else if (heard(RowsChanged))
        emit q->rowsChanged();
}

void TablePrivate::setState(Table::State s) {
    if (state == s)
        return;
    // Set before the signal, so a listener that asks for the state sees the new one. Unlike the
    // two notifications above, this one is not held back by `disabled`.
    state = s;
    if (heard(StateChanged))
        emit q->stateChanged(s);
}

// --- cursor ---

int TablePrivate::position() const {
    if (cur < 0)
        return -1;
    // Moves by row number or search leave the position unknown. It is counted here from the row's
    // key and kept: with three rows before it in the order, the position is 3.
    if (pos < 0)
        pos = order.countBefore(order.keyOf(rows, cur));
    return pos;
}

std::vector<int> TablePrivate::walkFields() const {
    if (std::find(used.begin(), used.end(), 1) == used.end())
        return order.allFields(); // nothing asked for yet: a first window holds everything
    std::vector<char> wanted = used;
    // The key fields come along even when nobody asked for them, since position() and reads that
    // go on from a row need its key. With field 4 used and field 0 the key, the result is 0, 4.
    for (int k : order.keyFields())
        wanted[size_t(k)] = 1;
    std::vector<int> out;
    for (size_t f = 0; f < wanted.size(); ++f)
        if (wanted[f])
            out.push_back(int(f));
    return out;
}

void TablePrivate::setEmpty() {
    rows.clear();
    full.clear();
    cur = -1;
    pos = -1;
    // Here 0 is a known count, unlike -1, so nobody has to count an empty table.
    count = 0;
    eof = bof = true;
}

void TablePrivate::setWindow(RowWindow& w, int row, int position) {
    if (w.isEmpty()) {
        setEmpty();
        return;
    }
    // The caller's window now holds the old rows, and `full`, cleared next, would describe the
    // former current row.
    std::swap(rows, w);
    full.clear();
    cur = row;
    pos = position;
    eof = bof = false;
    // With a count of 10, a row at position 10 proves that at least 11 exist.
    if (pos >= 0 && count >= 0 && pos >= count)
        count = -1; // rows came that were not counted: count again when asked
}

bool TablePrivate::moveToRow(qint64 rowid) {
    // The row alone makes the window: a move away from it reads on from its key.
    if (rowid == 0 || !order.readRow(rowid, spare))
        return false;
    setWindow(spare, 0, -1);
    return true;
}

// The position must not be negative. Position 600 starts its window at 512, 600 / 256 being 2, and
// the row is number 88 in it; fewer than 89 rows read means there is none, and the cursor stays.
bool TablePrivate::moveToPosition(int position) {
    // Windows start at whole multiples, so views and walks near each other share them.
    const int start = position / WindowRows * WindowRows;
    const int n = order.readFrom(start, WindowRows, spare, walkFields());
    if (position - start >= n)
        return false;
    setWindow(spare, position - start, position);
    return true;
}

void TablePrivate::moveToFirst() {
    if (!moveToPosition(0))
        setEmpty();
}

bool TablePrivate::find(const QString& where, const QVariantList& binds) {
    // The condition goes into the SQL text as it is, while the values are bound, so `where` needs
    // a placeholder for each of them. The ORDER BY makes the single row the first match in the
    // table's current order.
    sql::Statement s(db,
                     QStringLiteral("SELECT %1,%2 FROM %3 WHERE %4 ORDER BY %5 LIMIT 1")
                         .arg(rowidName, schema::columnList(defs), names.rows(), where,
                              schema::orderBy(defs, orderIndex)),
                     ctx("Searching"));
    for (int i = 0; i < binds.size(); ++i)
        s.bind(i + 1, binds[i]);
    spare.clear();
    const int n = spare.take(s, order.allFields(), int(defs.fields.size()), 1);
    // Ends the read before listeners run, so the statement holds no read lock on the file while
    // they work.
    s.reset();
    if (n == 0)
        return false;
    // The search does not tell where the row stands, so its position is left to be counted.
    setWindow(spare, 0, -1);
    notifyCurrent();
    return true;
}

// Tries the row itself first, wherever it now stands in the order, and falls back on the old
// position only when it is gone.
void TablePrivate::reposition(qint64 rowid, int oldPosition) {
    count = -1;
    if (moveToRow(rowid))
        return;
    const int n = order.count();
    if (n == 0) {
        setEmpty();
        return;
    }
    count = n;
    // If position 9 was current and 5 rows are left, the cursor goes to position 4; an unknown
    // position of -1 becomes 0.
    moveToPosition(std::clamp(oldPosition, 0, n - 1));
}

qint64 TablePrivate::dataVersion() const {
    if (memory() || !db)
        return 0;
    sql::Statement st(db, QStringLiteral("PRAGMA data_version"), ctx("Reading"));
    return st.step() ? st.int64(0) : 0;
}

// Call it with the cursor on the first or the last row, just after a read found nothing beyond it.
void TablePrivate::reachedEnd(bool last) {
    if (!last) {       // the current row is the first
        if (pos > 0) { // rows before it were deleted by another user since it was counted
            count = -1;
            notifyRows();
        }
        pos = 0;
        return;
    }
    // The count follows from the position of the last row, so without a position nothing can be
    // learned.
    if (pos < 0)
        return;
    if (count >= 0 && count != pos + 1)
        notifyRows(); // another user added or deleted rows: views learn the new count
    // The last row at position 41 means 42 rows.
    count = pos + 1;
}

// --- fields ---

bool TablePrivate::cellOf(int c, values::Stored* out) const {
    // During an edit or insert the values come from the pending row, so the caller sees what was
    // set but not yet stored.
    if (editing()) {
        *out = pending.cell(0, c);
        return true;
    }
    if (cur < 0)
        return false;
    // Noted before the lookup, so the next window read carries this field even if the present one
    // lacks it.
    used[size_t(c)] = 1;
    if (rows.has(c)) {
        *out = rows.cell(cur, c);
        return true;
    }
    // `full` may still hold another row, so its row number is compared before it is used. One read
    // of the whole row then serves all further fields missing from the window.
    const bool have = !full.isEmpty() && full.rowid(0) == rows.rowid(cur);
    if (!have && !order.readRow(rows.rowid(cur), full)) {
        *out = values::Stored(); // deleted by another user since: nothing to show
        return true;
    }
    *out = full.cell(0, c);
    return true;
}

QVariant TablePrivate::currentValue(int c) const {
    values::Stored cell;
    if (!cellOf(c, &cell))
        return QVariant();
    return values::decode(defs.fields[c].type, cell);
}

// --- writing ---

void TablePrivate::selectIndex(const QString& idx) {
    if (idx.isEmpty()) {
        orderIndex = -1;
        return;
    }
    const int i = defs.indexIndex(idx);
    // Thrown before orderIndex is touched, so an unknown name leaves the former order chosen. The
    // choice takes effect when prepareOrder() hands it to the row order.
    if (i < 0)
        throwError(ErrorCode::IndexNotFound, QStringLiteral("Index '%1' not found").arg(idx));
    orderIndex = i;
}

void TablePrivate::prepareOrder() {
    // Must come first: the DELETE below and the statements of updateFor() name the row by it.
    rowidName = schema::rowidName(defs);
    order.setup(db, names, defs, orderIndex, ctx("Reading"));
    QStringList marks;
    // One placeholder per field, in the order of the column list: three fields give VALUES(?,?,?).
    for (int i = 0; i < defs.fields.size(); ++i)
        marks << QStringLiteral("?");
    insertRow = sql::Statement(
        db,
        QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
            .arg(names.rows(), schema::columnList(defs), marks.join(QLatin1Char(','))),
        ctx("Storing a row of"));
    deleteRow =
        sql::Statement(db, QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(names.rows(), rowidName),
                       ctx("Deleting a row of"));
    storingContext = ctx("Storing a row of");
    beginImmediate = sql::Statement(db, QStringLiteral("BEGIN IMMEDIATE"), storingContext);
    commit = sql::Statement(db, QStringLiteral("COMMIT"), storingContext);
    // Cached updates were prepared for the former connection and definitions.
    updateRows.clear();
    peek.clear();
    // No field counts as used now, so walkFields() gives all fields for the first window.
    used.assign(size_t(defs.fields.size()), 0);
}

sql::Statement& TablePrivate::updateFor(const std::vector<int>& fields) {
    // Fields 1 and 3 make the key "1,3,", which the commas keep apart from field 13 with "13,".
    // The order counts as well: values are bound in the order of `fields`, with the row number
    // last.
    QByteArray key;
    for (int f : fields)
        key += QByteArray::number(f) + ',';
    auto it = updateRows.find(key);
    if (it == updateRows.end()) {
        QStringList sets;
        for (int f : fields)
            sets << sql::quoteId(defs.fields[f].name) + QStringLiteral("=?");
        it = updateRows
                 .emplace(key, sql::Statement(
                                   db,
                                   QStringLiteral("UPDATE %1 SET %2 WHERE %3=?")
                                       .arg(names.rows(), sets.join(QLatin1Char(',')), rowidName),
                                   ctx("Storing a row of")))
                 .first;
    }
    // Entries of a std::map do not move, so the reference holds until prepareOrder() or closeAll()
    // clears the map.
    return it->second;
}

void TablePrivate::beginWrite() {
    // Comes before the journal switch, which itself changes the file. When leaveWal() returns
    // false, walMarked stays set and the next write tries again.
    requireWritable();
    // The journal cannot change inside a transaction: the switch waits for the next write.
    if (walMarked && sqlite3_get_autocommit(db) && connection::leaveWal(db, title()))
        walMarked = false;
}

void TablePrivate::lockedByAnother() const {
    throwError(ErrorCode::TableLocked,
               QStringLiteral("The table '%1' is locked by another user").arg(title()));
}

void TablePrivate::beginWriteTransaction(const QString& context) {
    connection::LockWait wait; // the turn and SQLite's lock within one wait
    const bool turns = !memory();
    if (turns)
        while (!lock.takeTurn()) {
            if (wait.expired())
                lockedByAnother();
            wait.pause();
        }
    const int rc = sqlite3_step(beginImmediate.handle());
    // A statement has to be reset before it can be stepped again, and this one is kept for all
    // later transactions.
    sqlite3_reset(beginImmediate.handle());
    // Given back before the result is looked at, so that neither success nor an error keeps other
    // writers from their turn. From here on SQLite's own lock protects the transaction.
    if (turns)
        lock.giveTurn();
    if (rc == SQLITE_DONE)
        return;
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5,
    // SQLITE_BUSY.
    if ((rc & 0xff) == SQLITE_BUSY)
        lockedByAnother();
    sql::fail(db, rc, context);
}

TablePrivate::WriteTransaction::WriteTransaction(TablePrivate& d, const QString& context)
    : m_d(d), m_context(context) {
    // Autocommit is off while a transaction runs. m_own then stays false, and both commit() and
    // the destructor leave the outer transaction to its owner.
    if (sqlite3_get_autocommit(d.db)) {
        d.beginWriteTransaction(context);
        m_own = true;
    }
}

TablePrivate::WriteTransaction::~WriteTransaction() {
    // Also reached after a COMMIT that failed, since m_done is set only once it has succeeded.
    if (m_own && !m_done)
        sqlite3_exec(m_d.db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void TablePrivate::WriteTransaction::commit() {
    if (m_own && !m_done) {
        const int rc = sqlite3_step(m_d.commit.handle());
        sqlite3_reset(m_d.commit.handle());
        if (rc != SQLITE_DONE)
            sql::fail(m_d.db, rc, m_context);
    }
    m_done = true;
}

void TablePrivate::dropChange() {
    // Read before setState() changes it. After a dropped insert the handle shows the cursor's row
    // again instead of the new one, so listeners must be told.
    const bool wasInsert = state == Table::State::Insert;
    pending.clear();
    changed.clear();
    modified = false;
    setState(Table::State::Browse);
    if (wasInsert)
        notifyCurrent();
}

// --- opening ---

void TablePrivate::openWork(connection::Handle& h, IdxLock& l, IdxLock::Kind kind, bool writable,
                            bool* wal) {
    const QString dat = datPath();
    const int v = connection::inspect(dat, title(), wal);
    // Refuses an unsuitable file before any lock is taken; a negative result skips this early
    // check.
    if (v >= 0)
        connection::requireCurrent(v, title());
    l.acquire(companionPath(dat), kind, title());
    int version = 0;
    h.reset(connection::open(dat, writable, title(), &version));
    // Checked again under the lock, because the file may have been changed between the first look
    // and the opening.
    connection::requireCurrent(version, title());
}

void TablePrivate::openWrite(connection::Handle& h, IdxLock& l, IdxLock::Kind kind) {
    bool wal = false;
    openWork(h, l, kind, true, &wal);
    if (wal)
        connection::leaveWal(h.get(), title());
}

bool TablePrivate::pathReadOnly(const QString& dat) const {
    return isReadOnlyPath(dat) || isReadOnlyPath(QFileInfo(dat).absolutePath());
}

void TablePrivate::closeAll() {
    // A transaction the handle did not begin itself is not rolled back here.
    if (locked && ownsLockTxn && db)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    locked = ownsLockTxn = false;
    // The row order and the statements go before the connection, which SQLite cannot fully close
    // while statements on it remain. Signals and `state` are left to the caller.
    order.reset();
    insertRow = sql::Statement();
    deleteRow = sql::Statement();
    beginImmediate = sql::Statement();
    commit = sql::Statement();
    updateRows.clear();
    fileDb.reset();
    db = nullptr;
    lock.release(); // after SQLite has let go of the file
    open = false;
    walMarked = false;
    rows.clear();
    peek.clear();
    full.clear();
    used.clear();
    // Back to unknown, not to 0: a closed table has no count.
    cur = pos = count = -1;
    pending.clear();
    changed.clear();
    modified = false;
    eof = bof = true;
}

} // namespace korvex::store
