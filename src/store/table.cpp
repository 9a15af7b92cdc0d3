/*
 * Carries out the table-level half of a table handle: addressing, definitions, creating, emptying,
 * deleting, indexing, opening and locking. The methods work on the state in TablePrivate, where
 * the open flag splits most of them: an open handle uses its own connection, a closed one takes a
 * connection for the single call. Each of these then splits again into in-memory tables, which
 * share one process-wide connection, and files, which pair a .DAT with a lock-carrying companion.
 * open() sets up connection, definitions, order and first row in that sequence, and closeAll()
 * undoes it for both close() and a failed open.
 */
#include "store/tableprivate.h"

#include "store/files.h"
#include "store/format.h"
#include "store/leftovers.h"
#include "store/nativefile.h"
#include "store/upgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <iterator>

namespace korvex::store {

Table::Table(QObject* parent) : QObject(parent), d(std::make_unique<TablePrivate>(this)) {}

// An exception leaving a destructor ends the program, so whatever close() throws stops here.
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

// Only a forward slash marks a path: "/data/Pumps.DAT" sets the database to "/data" and passes
// "Pumps.DAT" on as the name, while "Pumps" leaves the database as it was. A relative path is made
// absolute against the current working directory.
void Table::setTableName(const QString& nameOrPath) {
    if (nameOrPath.contains(QLatin1Char('/'))) {
        const QFileInfo fi(nameOrPath);
        d->database = fi.absolutePath();
        d->setName(fi.fileName());
    } else {
        d->setName(nameOrPath);
    }
}

QString Table::tableName() const {
    return d->name;
}
bool Table::isMemory() const {
    return d->memory();
}

// Callers can take an empty result as "no file to work on": it covers memory tables and paths
// where nothing exists yet.
QString Table::filePath() const {
    if (d->memory())
        return QString();
    const QString p = d->datPath();
    return QFileInfo::exists(p) ? p : QString();
}

// On a closed handle the name is only remembered and not checked; open() resolves it. On an open
// one the name is stored after selectIndex(), so an exception there leaves the old name standing.
void Table::setIndexName(const QString& name) {
    if (!d->open) {
        d->indexName = name;
        return;
    }
    // Must come first: the pending change belongs to the row under the old order, and a failed
    // post leaves that order selected.
    finishEdit();
    const int old = d->orderIndex;
    d->selectIndex(name);
    d->indexName = name;
    if (old == d->orderIndex)
        return;
    // The row id is taken before the order is rebuilt, because positions mean nothing across two
    // orders. If the row can no longer be found, the cursor goes to the first one.
    const qint64 current = d->currentRowid();
    d->prepareOrder();
    if (!d->moveToRow(current))
        d->moveToFirst();
    d->notifyRows();
    d->notifyCurrent();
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

// Replacing the definitions under an open cursor would part them from the rows it has already
// read, so this works on a closed handle only.
void Table::setDefs(const TableDefs& defs) {
    if (d->open)
        d->throwError(ErrorCode::Engine,
                      QStringLiteral("The definitions of the open table '%1' cannot be replaced")
                          .arg(d->title()));
    d->setDefs(defs);
}

// Does nothing on an open handle, whose definitions open() has already read. For a file the
// connection lives only as long as this call.
void Table::readDefs() {
    if (d->open)
        return;
    if (d->memory()) {
        d->setDefs(schema::read(connection::memory(), schema::memoryNames(d->memoryTableId()),
                                d->title()));
        return;
    }
    const QString dat = d->datPath();
    // A negative result skips this first version check; the version reported by the actual open is
    // checked below in either case.
    const int v = connection::inspect(dat, d->title());
    if (v >= 0)
        connection::requireCurrent(v, d->title());
    int version = 0;
    connection::Handle h(connection::open(dat, !d->pathReadOnly(dat), d->title(), &version));
    connection::requireCurrent(version, d->title());
    d->setDefs(schema::read(h.get(), schema::fileNames(), d->title()));
}

// --- table level ---

bool Table::exists() const {
    if (d->open)
        return true;
    if (d->memory())
        return connection::memoryTable(d->baseName()) >= 0;
    return QFileInfo::exists(d->datPath());
}

// Builds the table from the handle's definitions. An open handle ends in TableExists, because
// exists() answers true for it.
void Table::createTable() {
    const QString title = d->title();
    if (title.isEmpty())
        d->throwError(ErrorCode::BadDefinition, QStringLiteral("The table has no name"));
    if (exists())
        d->throwError(ErrorCode::TableExists,
                      QStringLiteral("Table '%1' already exists").arg(title));
    schema::validate(d->defs, title);
    // The name's registration and the schema share one transaction, which rolls back if creating
    // the schema throws.
    if (d->memory()) {
        sqlite3* m = connection::memory();
        sql::Transaction t(m, d->ctx("Creating"));
        const int id = connection::addMemoryTable(d->baseName());
        schema::create(m, schema::memoryNames(id), d->defs, title);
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
    const QString finalPath = QDir(folder).filePath(d->baseName() + QStringLiteral(".DAT"));
    // Built under a name no folder walk picks up, then moved into place in one step, so a
    // crash never leaves half a table.
    removeLeftovers(folder);
    const Building build(folder, d->baseName(), title);
    // The inner block closes the connection before the file is moved. Within it the transaction is
    // declared after the handle and so ends before the connection does.
    const QString temp = build.datPath();
    {
        connection::Handle h(connection::create(temp, title));
        // Before anything is written: SQLite gives its journals the rights of the table.
        giveRights(temp, rightsFor(finalPath));
        sql::Transaction t(h.get(), d->ctx("Creating"));
        sql::exec(h.get(),
                  QStringLiteral("PRAGMA application_id=%1; PRAGMA user_version=%2;")
                      .arg(QString::number(format::ApplicationId),
                           QString::number(format::CurrentVersion)),
                  d->ctx("Creating"));
        schema::create(h.get(), schema::fileNames(), d->defs, title);
        t.commit();
    }
    // The companion is put in place before the table appears under its final name, so no other
    // handle meets the new table without one. An existing companion is kept.
    const QString idx = companionPath(finalPath);
    if (!QFileInfo::exists(idx)) {
        native::LockFile made;
        if (made.open(nativePath(idx), true, true) != native::Status::Ok)
            d->throwError(ErrorCode::IoError,
                          QStringLiteral("The table '%1' cannot be created: %2")
                              .arg(title, QString::fromLocal8Bit(made.errorText().c_str())));
    }
    std::string why;
    // This is the check that counts: another process may have created the table since exists() was
    // asked, and the move then reports Exists instead of replacing that file.
    const native::Status moved = native::moveNew(nativePath(temp), nativePath(finalPath), &why);
    if (moved == native::Status::Ok)
        return;
    if (moved == native::Status::Exists)
        d->throwError(ErrorCode::TableExists,
                      QStringLiteral("Table '%1' already exists").arg(title));
    if (moved == native::Status::TooLong)
        d->throwError(ErrorCode::IoError,
                      QStringLiteral("The table '%1' cannot be created: the name is too long "
                                     "for the file system")
                          .arg(title));
    d->throwError(moved == native::Status::Denied ? ErrorCode::ReadOnlyFile : ErrorCode::IoError,
                  QStringLiteral("The table '%1' cannot be created: %2")
                      .arg(title, QString::fromLocal8Bit(why.c_str())));
}

void Table::emptyTable() {
    if (d->open) {
        // Comes before the pending change is dropped, so that if writing is refused here, the
        // user's edit is still there.
        d->beginWrite();
        if (d->editing())
            d->dropChange();
        TablePrivate::WriteTransaction t(*d, d->ctx("Emptying"));
        sql::exec(d->db, QStringLiteral("DELETE FROM %1").arg(d->names.rows()), d->ctx("Emptying"));
        t.commit();
        // The cursor is emptied only after the commit; a failed delete leaves it on its row.
        d->setEmpty();
        d->notifyRows();
        d->notifyCurrent();
        return;
    }
    if (d->memory()) {
        sql::exec(
            connection::memory(),
            QStringLiteral("DELETE FROM %1").arg(schema::memoryNames(d->memoryTableId()).rows()),
            d->ctx("Emptying"));
        return;
    }
    connection::Handle h;
    IdxLock l;
    d->openWrite(h, l, IdxLock::Kind::Shared);
    sql::Transaction t(h.get(), d->ctx("Emptying"));
    sql::exec(h.get(), QStringLiteral("DELETE FROM %1").arg(schema::fileNames().rows()),
              d->ctx("Emptying"));
    t.commit();
    // Locals are destroyed in reverse order, which would end the lock before the connection.
    // Resetting the handle here closes the connection while the lock is still held.
    h.reset();
}

// Closes this handle first, dropping a pending change, since its own sharing lock would stand
// against the exclusive one taken below.
void Table::deleteTable() {
    close();
    if (d->memory()) {
        const int id = d->memoryTableId();
        sqlite3* m = connection::memory();
        sql::Transaction t(m, d->ctx("Deleting"));
        schema::drop(m, schema::memoryNames(id), d->title());
        connection::removeMemoryTable(id);
        t.commit();
        return;
    }
    const QString dat = d->datPath();
    const QFileInfo fi(dat);
    if (!fi.exists())
        d->notFound();
    // Removing a file changes its folder, so the folder's rights are checked as well as those of
    // the file.
    if (isReadOnlyPath(fi.absolutePath()))
        d->throwError(ErrorCode::ReadOnlyFile,
                      QStringLiteral("The table '%1' cannot be deleted: the folder is read-only")
                          .arg(d->title()));
    if (fi.isDir())
        d->throwError(ErrorCode::NotATable,
                      QStringLiteral("The table '%1' cannot be deleted: '%2' is a folder")
                          .arg(d->title(), fi.fileName()));
    // A write-protected file is kept, as Windows keeps it, whoever asks.
    if (isReadOnlyPath(dat))
        d->throwError(ErrorCode::ReadOnlyFile,
                      QStringLiteral("The table '%1' cannot be deleted: its file is read-only")
                          .arg(d->title()));
    const QString idx = companionPath(dat);
    IdxLock l;
    l.acquire(idx, IdxLock::Kind::Exclusive, d->title());
    // The .DAT goes first: if that fails, the companion is still in place and the table stays
    // complete.
    if (!QFile::remove(dat))
        d->throwError(ErrorCode::IoError,
                      QStringLiteral("The table '%1' cannot be deleted").arg(d->title()));
    // SQLite could take a leftover journal for one belonging to a later table of the same name and
    // play it back. The results of these two removals are not checked.
    QFile::remove(dat + QStringLiteral("-journal"));
    QFile::remove(idx);
    l.release();
}

void Table::addIndex(const QString& name, const QString& field) {
    // Works on its own copy of the definitions and returns it only after the commit, so a failure
    // leaves the handle's definitions unchanged.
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
        // Stores the field name as the definition spells it, not as the caller typed it. The new
        // index goes last: with two indexes present it gets position 2, which is what size() - 1
        // yields.
        defs.indexes << IndexDef{name, {defs.fields[f].name}, false};
        sql::Transaction t(db, d->ctx("Adding an index to"));
        schema::addIndex(db, n, defs, int(defs.indexes.size()) - 1, d->title());
        t.commit();
        return defs;
    };
    if (d->open) {
        d->beginWrite();
        d->setDefs(apply(d->db, d->names, d->defs));
        return;
    }
    // A closed handle may hold definitions that differ from the table's, so they are read afresh
    // here and for files below, and replace the handle's own.
    if (d->memory()) {
        const schema::Names n = schema::memoryNames(d->memoryTableId());
        d->setDefs(
            apply(connection::memory(), n, schema::read(connection::memory(), n, d->title())));
        return;
    }
    connection::Handle h;
    IdxLock l;
    d->openWrite(h, l, IdxLock::Kind::Exclusive);
    d->setDefs(apply(h.get(), schema::fileNames(),
                     schema::read(h.get(), schema::fileNames(), d->title())));
}

// Closes the handle first; a memory table has no file to convert, so for it nothing more happens.
void Table::upgradeTable() {
    close();
    if (d->memory())
        return;
    upgrade::upgradeFile(d->datPath(), companionPath(d->datPath()), d->title());
}

void Table::open() {
    if (d->open)
        return;
    try {
        if (d->memory()) {
            const int id = d->memoryTableId();
            d->db = connection::memory();
            d->names = schema::memoryNames(id);
            d->fileReadOnly = false;
            d->openDat.clear();
        } else {
            const QString dat = d->datPath();
            const bool ro = d->pathReadOnly(dat);
            // A missing file passes this check, so that its absence is not reported as a read-only
            // error.
            if (ro && d->mode == OpenMode::Exclusive && QFileInfo::exists(dat))
                d->throwError(ErrorCode::ReadOnlyFile,
                              QStringLiteral("The table '%1' cannot be opened exclusively: its "
                                             "file or folder is read-only")
                                  .arg(d->title()));
            removeLeftovers(QFileInfo(dat).absolutePath());
            d->openWork(d->fileDb, d->lock,
                        d->mode == OpenMode::Exclusive ? IdxLock::Kind::Exclusive
                                                       : IdxLock::Kind::Shared,
                        !ro, &d->walMarked);
            d->db = d->fileDb.get();
            d->names = schema::fileNames();
            d->fileReadOnly = ro;
            d->openDat = dat;
            // Makes SQLite itself refuse writes on this connection. Memory tables are left out, as
            // the setting would hit every handle sharing their connection.
            if (d->mode == OpenMode::ReadOnly)
                sql::exec(d->db, QStringLiteral("PRAGMA query_only=1"), d->ctx("Opening"));
        }
        // Noted before any row is read: a change stored by someone else in between then shows up
        // in changedElsewhere() instead of being missed.
        d->seenVersion = d->dataVersion();
        // The order matters: the index is looked up in the definitions, the row order follows from
        // the index, and the first row from that order. A count of -1 means not counted yet;
        // recordCount() fetches it when asked.
        d->setDefs(schema::read(d->db, d->names, d->title()));
        d->selectIndex(d->indexName);
        d->prepareOrder();
        d->count = -1;
        d->moveToFirst();
    } catch (...) {
        // close() would return at once here, because the open flag is set only after everything
        // has succeeded.
        d->closeAll();
        throw;
    }
    d->open = true;
    d->setState(State::Browse);
    d->notifyRows();
    d->notifyCurrent();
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
    d->beginWrite();
    if (d->locked)
        return;
    // Autocommit is off while a transaction is running. The lock then joins that transaction, and
    // ownsLockTxn stays false so that unlocking neither commits nor rolls back work begun
    // elsewhere.
    if (sqlite3_get_autocommit(d->db)) {
        d->beginWriteTransaction(d->ctx("Locking"));
        d->ownsLockTxn = true;
    }
    d->locked = true;
}

void Table::unlockTable() {
    if (!d->locked)
        return;
    // Posts the pending row while the transaction is still running, so it is stored with the rest.
    // If this or the commit throws, the handle stays locked and rollbackLock() can still be
    // called.
    finishEdit();
    if (d->ownsLockTxn)
        sql::exec(d->db, QStringLiteral("COMMIT"), d->ctx("Storing the locked work of"));
    d->locked = d->ownsLockTxn = false;
}

void Table::rollbackLock() {
    if (!d->locked)
        return;
    // Dropped, not finished: finishEdit() would post a changed row.
    if (d->editing())
        d->dropChange();
    // The result is ignored because SQLite may already have rolled back by itself after a serious
    // error, and ROLLBACK then fails with nothing left to undo.
    if (d->ownsLockTxn)
        sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
    d->locked = d->ownsLockTxn = false;
    // The current row may have been added under the lock and be gone now, so its 0-based position
    // is passed along with its row id.
    d->reposition(d->currentRowid(), d->cur >= 0 ? d->position() : 0);
    d->notifyRows();
    d->notifyCurrent();
}

bool Table::isLocked() const {
    return d->locked;
}

namespace {

// The result is the slot in d->listeners, so the sequence of this list must match the slots the
// notifying code reads; currentChanged, for example, is 2. Signals outside the list, such as
// QObject's destroyed, give -1 and are not counted.
int signalOf(const QMetaMethod& signal) {
    static const QMetaMethod known[] = {QMetaMethod::fromSignal(&Table::beforeInsert),
                                        QMetaMethod::fromSignal(&Table::newRecord),
                                        QMetaMethod::fromSignal(&Table::currentChanged),
                                        QMetaMethod::fromSignal(&Table::rowsChanged),
                                        QMetaMethod::fromSignal(&Table::fieldChanged),
                                        QMetaMethod::fromSignal(&Table::stateChanged)};
    for (int i = 0; i < int(std::size(known)); ++i)
        if (signal == known[i])
            return i;
    return -1;
}

} // namespace

void Table::connectNotify(const QMetaMethod& signal) {
    const int i = signalOf(signal);
    if (i >= 0)
        ++d->listeners[size_t(i)];
}

// Where Qt does not say which signal lost a listener, the count stays too high, which only
// sends a signal nobody hears.
void Table::disconnectNotify(const QMetaMethod& signal) {
    const int i = signalOf(signal);
    // The check above keeps a counter from dropping below zero.
    if (i >= 0 && d->listeners[size_t(i)] > 0)
        --d->listeners[size_t(i)];
}

} // namespace korvex::store
