/*
 * Does the store's byte locks and file moves with Win32 calls. A LockFile keeps one handle and
 * remembers one locked byte: open() gets the handle, lock() and unlock() work on it, and close()
 * gives up both. Failures take one path: the GetLastError code is saved first, then messageOf()
 * makes the text and statusOf() the Status that callers decide by. The rights functions at the end
 * have nothing to do here, so shared callers need no branch per system.
 */
#include "store/nativefile.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace korvex::store::native {

namespace {

std::string messageOf(DWORD err) {
    // FormatMessageA allocates this buffer itself, so it has to go back through LocalFree. When
    // the system has no text for a code, n is 0 and the number is given instead, such as "error
    // 1234".
    char* text = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, err, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string out = n && text ? std::string(text, n) : "error " + std::to_string(err);
    LocalFree(text);
    // System messages end in a line break, which would split a sentence they are put into.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
        out.pop_back();
    return out;
}

Status statusOf(DWORD err) {
    switch (err) {
    // A lock asked for without waiting can fail with either of the first two codes. The third
    // comes from a file another program opened without sharing it, so open() can report Busy too.
    case ERROR_LOCK_VIOLATION:
    case ERROR_IO_PENDING:
    case ERROR_SHARING_VIOLATION:
        return Status::Busy;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return Status::NotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return Status::Denied;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return Status::Exists;
    case ERROR_FILENAME_EXCED_RANGE:
        return Status::TooLong;
    default:
        return Status::Failed;
    }
}

HANDLE handleOf(std::intptr_t h) {
    return reinterpret_cast<HANDLE>(h);
}

} // namespace

Status LockFile::open(const std::filesystem::path& path, bool forWriting, bool create) {
    // A reused object gives up its earlier file and lock even when the open below fails.
    close();
    // Others may open, write and delete the file while it is open here: only the lock byte
    // decides who may use the table.
    const HANDLE h =
        CreateFileW(path.c_str(), GENERIC_READ | (forWriting ? GENERIC_WRITE : 0),
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Read before messageOf(), whose own system calls may overwrite the last error.
        const DWORD err = GetLastError();
        m_error = messageOf(err);
        return statusOf(err);
    }
    // INVALID_HANDLE_VALUE is -1 as an integer, so the closed state of m_handle can never be
    // mistaken for a real handle.
    m_handle = reinterpret_cast<std::intptr_t>(h);
    return Status::Ok;
}

Status LockFile::lock(std::uint64_t offset, bool exclusive) {
    // Locks of LockFileEx belong to the handle, as the POSIX file's belong to its open file.
    OVERLAPPED at{};
    // The 64-bit offset goes in as two halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
    at.Offset = DWORD(offset & 0xffffffffu);
    at.OffsetHigh = DWORD(offset >> 32);
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (LockFileEx(handleOf(m_handle), flags, 0, 1, 0, &at)) {
        m_locked = true;
        // unlock() must name exactly the range that was locked, so the offset is kept.
        m_lockedAt = offset;
        return Status::Ok;
    }
    const DWORD err = GetLastError();
    m_error = messageOf(err);
    return statusOf(err);
}

void LockFile::unlock() {
    if (!m_locked)
        return;
    OVERLAPPED at{};
    at.Offset = DWORD(m_lockedAt & 0xffffffffu);
    at.OffsetHigh = DWORD(m_lockedAt >> 32);
    UnlockFileEx(handleOf(m_handle), 0, 1, 0, &at);
    m_locked = false;
}

void LockFile::close() {
    if (m_handle == -1)
        return;
    // Windows frees the locks of a closed handle at a time of its own; unlocking first lets the
    // next program in at once.
    unlock();
    CloseHandle(handleOf(m_handle));
    m_handle = -1;
    m_locked = false;
}

bool LockFile::isOpen() const {
    return m_handle != -1;
}

bool LockFile::isAt(const std::filesystem::path& path) const {
    if (m_handle == -1)
        return false;
    // A file removed while open here can no longer be opened by its name.
    const HANDLE named =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return false;
    // Volume serial number and file index together identify a file while it is open, so both
    // handles stay open until the comparison is done.
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    const bool same = GetFileInformationByHandle(handleOf(m_handle), &a) &&
                      GetFileInformationByHandle(named, &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                      a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(named);
    return same;
}

Status moveNew(const std::filesystem::path& from, const std::filesystem::path& to,
               std::string* errorText) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the target exists.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        return Status::Ok;
    const DWORD err = GetLastError();
    if (errorText)
        *errorText = messageOf(err);
    return statusOf(err);
}

Status replace(const std::filesystem::path& from, const std::filesystem::path& to,
               std::string* errorText) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Status::Ok;
    const DWORD err = GetLastError();
    if (errorText)
        *errorText = messageOf(err);
    return statusOf(err);
}

// A new file takes the rights its folder passes on, and a file moved over another keeps its own,
// which it took from the same folder.
Rights newFileRights(const std::filesystem::path&) {
    // known stays false, which tells the caller to leave the file as the system made it.
    return Rights{};
}

Rights rightsFor(const std::filesystem::path&) {
    return Rights{};
}

void giveRights(int, const Rights&) {}

} // namespace korvex::store::native
