#pragma once

#include <QString>

namespace korvex::store {

// The sharing lock of a table: one byte at a fixed high offset of NAME.IDX, taken as an
// open-file-description lock so that every handle, in this process or another, counts on
// its own. Shared and read-only opens take a read lock, exclusive opens a write lock.
class IdxLock {
public:
    enum class Kind { Shared, Exclusive };

    IdxLock() = default;
    ~IdxLock() { release(); }
    IdxLock(const IdxLock&) = delete;
    IdxLock& operator=(const IdxLock&) = delete;

    // Takes the lock on idxPath, creating the file when it is missing. A refused lock is
    // retried 15 times, 100 ms apart, then TableInUse is thrown; tableName is for messages.
    void acquire(const QString& idxPath, Kind kind, const QString& tableName);
    void release();
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Whether the owner write bit of a file or folder is clear. Checked by the store itself, so
// a read-only file behaves the same for every user, root included.
bool isReadOnlyPath(const QString& path);

} // namespace korvex::store
