#include "store/idxlock.h"

#include "store/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace korvex::store {

namespace {
// Far beyond any real content of the file; the .IDX holds no data of its own.
constexpr off_t LockOffset = off_t(1) << 40;
constexpr int Retries = 15;
constexpr int RetryMs = 100;
} // namespace

bool isReadOnlyPath(const QString& path) {
    const QFileInfo fi(path);
    if (!fi.exists())
        return false;
    return !(fi.permissions() & QFileDevice::WriteOwner);
}

void IdxLock::acquire(const QString& idxPath, Kind kind, const QString& tableName) {
    release();
    const bool exclusive = kind == Kind::Exclusive;
    if (exclusive && isReadOnlyPath(idxPath))
        throw DbError(ErrorCode::ReadOnlyFile,
                      QStringLiteral("The table '%1' cannot be opened exclusively: its file '%2' "
                                     "is read-only")
                          .arg(tableName, QFileInfo(idxPath).fileName()));
    const QByteArray native = QFile::encodeName(idxPath);
    int flags = O_CLOEXEC | (exclusive ? O_RDWR : O_RDONLY);
    int fd = ::open(native.constData(), flags);
    if (fd < 0 && errno == ENOENT) {
        // The companion holds nothing but locks, so a lost one is simply made again.
        if (isReadOnlyPath(QFileInfo(idxPath).absolutePath()))
            throw DbError(ErrorCode::ReadOnlyFile,
                          QStringLiteral("The table '%1' cannot be opened: its lock file '%2' is "
                                         "missing and the folder is read-only")
                              .arg(tableName, QFileInfo(idxPath).fileName()));
        fd = ::open(native.constData(), flags | O_CREAT, 0666);
    }
    if (fd < 0) {
        const int err = errno;
        const int code = (err == EACCES || err == EROFS || err == EPERM) ? ErrorCode::ReadOnlyFile
                                                                         : ErrorCode::IoError;
        throw DbError(code, QStringLiteral("The table '%1' cannot be opened: '%2': %3")
                                .arg(tableName, idxPath, QString::fromLocal8Bit(strerror(err))));
    }
    struct flock fl {};
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = LockOffset;
    fl.l_len = 1;
    for (int attempt = 0;; ++attempt) {
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) {
            m_fd = fd;
            return;
        }
        const int err = errno;
        if ((err != EAGAIN && err != EACCES) || attempt >= Retries) {
            ::close(fd);
            if (err == EAGAIN || err == EACCES)
                throw DbError(ErrorCode::TableInUse,
                              exclusive ? QStringLiteral("The table '%1' is in use by another "
                                                         "user and cannot be opened exclusively")
                                              .arg(tableName)
                                        : QStringLiteral("The table '%1' is opened exclusively "
                                                         "by another user")
                                              .arg(tableName));
            throw DbError(ErrorCode::IoError,
                          QStringLiteral("The table '%1' cannot be locked: %2")
                              .arg(tableName, QString::fromLocal8Bit(strerror(err))));
        }
        QThread::msleep(RetryMs);
    }
}

void IdxLock::release() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace korvex::store
