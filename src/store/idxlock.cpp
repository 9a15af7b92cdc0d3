/*
 * Holds a table's sharing lock and the writers' turn as two byte locks on the companion file, each
 * through an open file of its own. acquire() or tryExclusive() comes first and sets the path that
 * takeTurn() later opens; both begin with release(), so an object used again gives up its old lock
 * even when the new one is refused. The sharing lock is waited for here, while takeTurn() makes
 * one attempt and leaves the waiting to its caller.
 */
#include "store/idxlock.h"

#include "store/errors.h"
#include "store/files.h"

#include <QFileInfo>
#include <QThread>

namespace korvex::store {

namespace {
constexpr int Retries = 15;
constexpr int RetryMs = 100;
} // namespace

void IdxLock::release() {
    m_turn.close();
    m_file.close();
    // Whether turns work is found out anew for the next companion.
    m_noTurns = false;
}

bool IdxLock::takeTurn() {
    if (m_noTurns || !m_file.isOpen())
        return true;
    // The file stays open between turns, so later calls only lock. A failure to open is remembered
    // in m_noTurns, and writers then go on without turns until release().
    if (!m_turn.isOpen() && m_turn.open(nativePath(m_path), true, false) != native::Status::Ok) {
        m_noTurns = true;
        return true;
    }
    const native::Status s = m_turn.lock(TurnByte, true);
    if (s == native::Status::Busy)
        return false;
    if (s != native::Status::Ok)
        m_noTurns = true;
    return true;
}

bool IdxLock::tryExclusive(const QString& idxPath) {
    release();
    m_path = idxPath;
    if (m_file.open(nativePath(idxPath), true, false) == native::Status::Ok &&
        m_file.lock(SharingByte, true) == native::Status::Ok)
        return true;
    m_file.close();
    return false;
}

void IdxLock::acquire(const QString& idxPath, Kind kind, const QString& tableName) {
    release();
    m_path = idxPath;
    const bool exclusive = kind == Kind::Exclusive;
    const QString fileName = QFileInfo(idxPath).fileName();
    // Only an exclusive open asks for write access to the companion, so a shared open can still
    // use a read-only one.
    if (exclusive && isReadOnlyPath(idxPath))
        throw DbError(ErrorCode::ReadOnlyFile,
                      QStringLiteral("The table '%1' cannot be opened exclusively: its file '%2' "
                                     "is read-only")
                          .arg(tableName, fileName));
    const std::filesystem::path path = nativePath(idxPath);
    native::Status s = m_file.open(path, exclusive, false);
    if (s == native::Status::NotFound) {
        // The companion holds nothing but locks, so a lost one is simply made again.
        if (isReadOnlyPath(QFileInfo(idxPath).absolutePath()))
            throw DbError(ErrorCode::ReadOnlyFile,
                          QStringLiteral("The table '%1' cannot be opened: its lock file '%2' is "
                                         "missing and the folder is read-only")
                              .arg(tableName, fileName));
        s = m_file.open(path, exclusive, true);
    }
    if (s != native::Status::Ok)
        throw DbError(
            s == native::Status::Denied ? ErrorCode::ReadOnlyFile : ErrorCode::IoError,
            QStringLiteral("The table '%1' cannot be opened: '%2': %3")
                .arg(tableName, idxPath, QString::fromLocal8Bit(m_file.errorText().c_str())));
    // Attempts run from 0 to 15, which makes 16 tries with 15 sleeps between them, 1.5 s in all,
    // and the calling thread is blocked meanwhile. Only Busy is worth waiting for; other failures
    // end the loop at once.
    for (int attempt = 0;; ++attempt) {
        s = m_file.lock(SharingByte, exclusive);
        if (s == native::Status::Ok)
            return;
        if (s != native::Status::Busy || attempt >= Retries)
            break;
        QThread::msleep(RetryMs);
    }
    // The text is read before close(), while it still belongs to the failed lock. Closing before
    // the throw makes held() false for a caller that catches the error.
    const QString error = QString::fromLocal8Bit(m_file.errorText().c_str());
    m_file.close();
    if (s == native::Status::Busy)
        throw DbError(ErrorCode::TableInUse,
                      exclusive ? QStringLiteral("The table '%1' is in use by another user and "
                                                 "cannot be opened exclusively")
                                      .arg(tableName)
                                : QStringLiteral("The table '%1' is opened exclusively by "
                                                 "another user")
                                      .arg(tableName));
    throw DbError(ErrorCode::IoError,
                  QStringLiteral("The table '%1' cannot be locked: %2").arg(tableName, error));
}

} // namespace korvex::store
