#pragma once

// The two things the store needs from the operating system beyond what Qt offers: a lock on
// one byte of a file that every open file holds on its own (in this process or another), and
// moving a finished file into place without replacing one that is there. One implementation
// per system (nativefile_posix.cpp, nativefile_windows.cpp); nothing here uses Qt, so the
// Windows one can be checked by a cross compiler.

#include <cstdint>
#include <filesystem>
#include <string>

namespace korvex::store::native {

enum class Status {
    Ok,
    Busy,     // the lock is held by another open file
    Exists,   // the target of a move is there already
    NotFound, // the file or its folder is missing
    Denied,   // no permission, or a read-only file system
    TooLong,  // the name is longer than the file system takes
    Failed,   // anything else; see the text
};

// An open file used only for its lock byte. Closing it lets go of the lock.
class LockFile {
public:
    LockFile() = default;
    ~LockFile() { close(); }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Opens path for reading, or for reading and writing, creating it when create is true.
    Status open(const std::filesystem::path& path, bool forWriting, bool create);
    // One attempt to lock the byte at offset: shared (many readers) or exclusive.
    Status lock(std::uint64_t offset, bool exclusive);
    // Lets go of the locked byte, keeping the file open.
    void unlock();
    void close();
    bool isOpen() const;
    // The system's text for the last failure.
    const std::string& errorText() const { return m_error; }

private:
    std::intptr_t m_handle = -1; // a descriptor, or a HANDLE on Windows
    std::uint64_t m_lockedAt = 0;
    bool m_locked = false;
    std::string m_error;
};

// Moves from into place as to, failing with Exists when to is there already, so that two
// processes creating the same file cannot both succeed. errorText receives the system's text.
Status moveNew(const std::filesystem::path& from, const std::filesystem::path& to,
               std::string* errorText);

// Moves from over to in one step, replacing a file that is there: whoever opens to finds
// the old file or the new one, whole.
Status replace(const std::filesystem::path& from, const std::filesystem::path& to,
               std::string* errorText);

// Whether a process with this id runs on this machine.
bool processRuns(std::int64_t pid);

} // namespace korvex::store::native
