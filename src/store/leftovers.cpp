#include "store/leftovers.h"

#include "store/files.h"
#include "store/idxlock.h"
#include "store/nativefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace korvex::store {

namespace {

const QLatin1String JournalEnding(".DAT-journal");

// A journal beside its table is stale when nobody has the table open, here or elsewhere: the
// table's sharing lock and SQLite's write lock are both to be had. Taking SQLite's locks first
// rolls back a journal that still holds an unfinished change; whatever journal is left after
// that belongs to no writer.
void clearJournal(const QString& journal) {
    const QString dat = journal.left(journal.size() - int(qstrlen("-journal")));
    if (!QFileInfo::exists(dat)) {
        QFile::remove(journal); // its table is gone
        return;
    }
    IdxLock lock;
    if (QFileInfo::exists(companionPath(dat)) && !lock.tryExclusive(companionPath(dat)))
        return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(dat).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK &&
        sqlite3_exec(db, "BEGIN IMMEDIATE; SELECT count(*) FROM sqlite_schema;", nullptr, nullptr,
                     nullptr) == SQLITE_OK) {
        if (QFileInfo::exists(journal))
            QFile::remove(journal);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

} // namespace

void removeLeftovers(const QString& folder) {
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return;
    const qint64 own = QCoreApplication::applicationPid();
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& e : entries) {
        const qint64 pid = buildingPid(e);
        if (pid != 0) {
            if (pid != own && !native::processRuns(pid))
                QFile::remove(dir.filePath(e));
        } else if (e.endsWith(JournalEnding, Qt::CaseInsensitive)) {
            clearJournal(dir.filePath(e));
        }
    }
}

} // namespace korvex::store
