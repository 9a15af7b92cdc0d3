#pragma once

// What the store needs from the operating system beyond what Qt offers: a lock on one byte of
// a file that every open file holds on its own (in this process or another), moving a finished
// file into place without replacing one that is there, and the rights of the files made in a
// folder that others share. One implementation per system (nativefile_posix.cpp,
// nativefile_windows.cpp); nothing here uses Qt, so the Windows one can be checked by a cross
// compiler.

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

    // Opens path for reading, or for reading and writing, creating it when create is true; a
    // file made here gets the rights its folder gives (see newFileRights).
    Status open(const std::filesystem::path& path, bool forWriting, bool create);
    // One attempt to lock the byte at offset: shared (many readers) or exclusive.
    Status lock(std::uint64_t offset, bool exclusive);
    // Lets go of the locked byte, keeping the file open.
    void unlock();
    void close();
    bool isOpen() const;
    // Whether the open file is still the one path names (not removed or replaced meanwhile).
    bool isAt(const std::filesystem::path& path) const;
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

// The rights of a file in a folder that several people use.
struct Rights {
    bool known = false;      // false: leave the file as the system made it
    std::uint32_t mode = 0;  // permission bits
    std::int64_t owner = -1; // -1: as made (a setgid folder gives its group by itself)
    std::int64_t group = -1;
};

// What a new file in the folder of file gets: read for whoever may read the folder, write for
// whoever may write it (its maker alone in a sticky folder), whatever the umask; always read
// and write for its maker. Not known on Windows, where a new file takes what its folder passes
// on.
Rights newFileRights(const std::filesystem::path& file);
// What a file made to stand at target gets: the rights of the file there now, which it is to
// replace, or else those of a new file in that folder.
Rights rightsFor(const std::filesystem::path& target);
// Gives the open file (a descriptor) those rights as far as this process may: the mode always,
// owner and group where allowed. A file system without such rights keeps its own.
void giveRights(int descriptor, const Rights& rights);

} // namespace korvex::store::native
