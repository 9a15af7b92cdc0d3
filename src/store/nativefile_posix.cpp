#include "store/nativefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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
    const int flags = O_CLOEXEC | (forWriting ? O_RDWR : O_RDONLY);
    int fd = -1;
    if (create) {
        const Rights rights = newFileRights(path);
        fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0600);
        if (fd >= 0)
            giveRights(fd, rights);
        else if (errno == EEXIST)
            fd = ::open(path.c_str(), flags);
    } else {
        fd = ::open(path.c_str(), flags);
    }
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

bool LockFile::isAt(const std::filesystem::path& path) const {
    struct stat held {};
    struct stat named {};
    return m_handle >= 0 && ::fstat(int(m_handle), &held) == 0 &&
           ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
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

Rights newFileRights(const std::filesystem::path& file) {
    const std::filesystem::path parent = file.parent_path();
    struct stat folder {};
    Rights r;
    if (::stat(parent.empty() ? "." : parent.c_str(), &folder) != 0)
        return r;
    r.known = true;
    // In a sticky folder (such as /tmp) writing the folder does not reach others' files.
    const mode_t write = (folder.st_mode & S_ISVTX) ? S_IWUSR : (folder.st_mode & 0222);
    r.mode = (folder.st_mode & 0444) | write | S_IRUSR | S_IWUSR;
    return r;
}

Rights rightsFor(const std::filesystem::path& target) {
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode))
        return newFileRights(target);
    Rights r;
    r.known = true;
    r.mode = old.st_mode & 0777;
    r.owner = old.st_uid;
    r.group = old.st_gid;
    return r;
}

void giveRights(int descriptor, const Rights& rights) {
    if (!rights.known || descriptor < 0)
        return;
    // Owner and group first: a change of owner may clear mode bits. Only root may give the
    // file away; a member of the group may still give it the group, else it keeps its own.
    [[maybe_unused]] const bool owned =
        rights.owner < 0 || ::fchown(descriptor, uid_t(rights.owner), gid_t(rights.group)) == 0 ||
        ::fchown(descriptor, uid_t(-1), gid_t(rights.group)) == 0;
    [[maybe_unused]] const bool moded = ::fchmod(descriptor, mode_t(rights.mode)) == 0;
}

} // namespace korvex::store::native
