#include "store/leftovers.h"

#include "store/errors.h"
#include "store/files.h"
#include "store/idxlock.h"
#include "store/nativefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <sqlite3.h>

namespace korvex::store {

namespace {

const QLatin1String JournalEnding(".DAT-journal");

// Every file a build under this building name may leave, its lock file last.
const char* const BuildEndings[] = {"", "-journal", ".DAT", ".DAT-journal", ".IDX"};

// Removes the files of a build unless a program holds its lock (read while the builder
// writes). A build without a lock file is one of an earlier version, or its lock file went
// last after everything else of it: nobody builds there any more.
void clearBuild(const QString& path) {
    native::LockFile lock;
    const native::Status s = lock.open(nativePath(path + QStringLiteral(".IDX")), false, false);
    if (s == native::Status::Ok) {
        if (lock.lock(IdxLock::BuildByte, false) != native::Status::Ok)
            return;
    } else if (s != native::Status::NotFound) {
        return; // cannot tell
    }
    for (const char* ending : BuildEndings)
        QFile::remove(path + QLatin1String(ending));
}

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

Building::Building(const QString& folder, const QString& baseName, const QString& tableName) {
    if (isReadOnlyPath(folder))
        throw DbError(ErrorCode::ReadOnlyFile,
                      QStringLiteral("The table '%1' cannot be created: the folder '%2' is "
                                     "read-only")
                          .arg(tableName, folder));
    // A cleaner that judged the lock file free just before it was locked here removes it: then
    // the lock holds a file nobody finds, and the build begins again under a new name.
    native::Status s = native::Status::Failed;
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_path = buildingPath(folder, baseName, QCoreApplication::applicationPid(),
                              QString::number(QRandomGenerator::global()->generate64() >> 24, 36));
        const std::filesystem::path idx = nativePath(m_path + QStringLiteral(".IDX"));
        s = m_lock.open(idx, true, true);
        if (s != native::Status::Ok)
            break;
        s = m_lock.lock(IdxLock::BuildByte, true);
        if (s == native::Status::Ok && m_lock.isAt(idx))
            return;
        m_lock.close();
        QFile::remove(m_path + QStringLiteral(".IDX"));
    }
    const QString why = s == native::Status::Ok
                            ? QStringLiteral("its files were taken away while it began")
                            : QString::fromLocal8Bit(m_lock.errorText().c_str());
    throw DbError(s == native::Status::Denied ? ErrorCode::ReadOnlyFile : ErrorCode::IoError,
                  QStringLiteral("The table '%1' cannot be created: %2").arg(tableName, why));
}

Building::~Building() {
    for (const char* ending : BuildEndings)
        QFile::remove(m_path + QLatin1String(ending));
    m_lock.close();
}

void removeLeftovers(const QString& folder) {
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return;
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    QSet<QString> judged;
    for (const QString& e : entries) {
        const QString build = buildingName(e);
        if (!build.isEmpty()) {
            if (!judged.contains(build))
                clearBuild(dir.filePath(build));
            judged.insert(build);
        } else if (e.endsWith(JournalEnding, Qt::CaseInsensitive)) {
            clearJournal(dir.filePath(e));
        }
    }
}

} // namespace korvex::store
