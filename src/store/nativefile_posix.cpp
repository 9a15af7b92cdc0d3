#include "store/nativefile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace korvex::store::native {

namespace {

Status statusOf(int err) {
    switch (err) {
    case EAGAIN:
    case EACCES: // what fcntl reports for a lock held elsewhere on some systems
        return Status::Busy;
    case ENOENT:
    case ENOTDIR:
        return Status::NotFound;
    case EPERM:
    case EROFS:
        return Status::Denied;
    case EEXIST:
        return Status::Exists;
    case ENAMETOOLONG:
        return Status::TooLong;
    default:
        return Status::Failed;
    }
}

} // namespace

Status LockFile::open(const std::filesystem::path& path, bool forWriting, bool create) {
    close();
    const int flags = O_CLOEXEC | (forWriting ? O_RDWR : O_RDONLY) | (create ? O_CREAT : 0);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        const int err = errno;
        m_error = std::strerror(err);
        return err == EACCES ? Status::Denied : statusOf(err);
    }
    m_handle = fd;
    return Status::Ok;
}

Status LockFile::lock(std::uint64_t offset, bool exclusive) {
    // An open-file-description lock belongs to this open file alone: closing another
    // descriptor of the same file elsewhere in the process does not drop it.
    struct flock fl {};
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = 1;
    if (::fcntl(int(m_handle), F_OFD_SETLK, &fl) == 0) {
        m_locked = true;
        m_lockedAt = offset;
        return Status::Ok;
    }
    const int err = errno;
    m_error = std::strerror(err);
    return statusOf(err);
}

void LockFile::unlock() {
    if (!m_locked)
        return;
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(m_lockedAt);
    fl.l_len = 1;
    ::fcntl(int(m_handle), F_OFD_SETLK, &fl);
    m_locked = false;
}

void LockFile::close() {
    if (m_handle >= 0)
        ::close(int(m_handle)); // the lock goes with the descriptor
    m_handle = -1;
    m_locked = false;
}

bool LockFile::isOpen() const {
    return m_handle >= 0;
}

Status moveNew(const std::filesystem::path& from, const std::filesystem::path& to,
               std::string* errorText) {
    // A hard link fails when the target exists, which a rename would silently replace.
    if (::link(from.c_str(), to.c_str()) != 0) {
        const int err = errno;
        if (errorText)
            *errorText = std::strerror(err);
        return err == EACCES ? Status::Denied : statusOf(err);
    }
    ::unlink(from.c_str());
    return Status::Ok;
}

Status replace(const std::filesystem::path& from, const std::filesystem::path& to,
               std::string* errorText) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const int err = errno;
        if (errorText)
            *errorText = std::strerror(err);
        return err == EACCES ? Status::Denied : statusOf(err);
    }
    return Status::Ok;
}

bool processRuns(std::int64_t pid) {
    if (pid <= 0)
        return false;
    // Signal 0 only asks; a process of another user answers EPERM, and runs all the same.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace korvex::store::native
