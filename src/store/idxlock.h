#pragma once

#include "store/nativefile.h"

#include <QString>

namespace korvex::store {

// The sharing lock of a table: one byte at a fixed high offset of NAME.IDX, held by an open
// file of its own so that every handle, in this process or another, counts on its own.
// Shared and read-only opens take a shared lock, exclusive opens an exclusive one.
class IdxLock {
public:
    enum class Kind { Shared, Exclusive };

    // Takes the lock on idxPath, creating the file when it is missing. A refused lock is
    // retried 15 times, 100 ms apart, then TableInUse is thrown; tableName is for messages.
    void acquire(const QString& idxPath, Kind kind, const QString& tableName);
    void release() { m_file.close(); }
    bool held() const { return m_file.isOpen(); }

private:
    native::LockFile m_file;
};

} // namespace korvex::store
