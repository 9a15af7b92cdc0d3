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

    // The bytes of a .IDX, far beyond any content (it holds no data): the sharing lock, the
    // writers' turn, and the byte a program holds for as long as it builds a table under a
    // hidden name (on that build's own .IDX).
    static constexpr std::uint64_t SharingByte = std::uint64_t(1) << 40;
    static constexpr std::uint64_t TurnByte = SharingByte + 1;
    static constexpr std::uint64_t BuildByte = SharingByte + 2;

    // Takes the lock on idxPath, creating the file when it is missing. A refused lock is
    // retried 15 times, 100 ms apart, then TableInUse is thrown; tableName is for messages.
    void acquire(const QString& idxPath, Kind kind, const QString& tableName);
    void release();
    // One attempt at the exclusive lock of an existing companion, for housekeeping: true when
    // no handle anywhere has the table open and the lock is now held.
    bool tryExclusive(const QString& idxPath);
    bool held() const { return m_file.isOpen(); }

    // The writers' turn: a second byte that a writer holds while it waits for SQLite's write
    // lock, until it has it or gives up. A writer that has just let go of the write lock and
    // wants it again queues behind one that was already waiting, so writers that save back
    // to back take turns instead of one starving the other.
    // One attempt: true when taken, and also when the companion cannot be opened for writing
    // (then writers go on without turns); false while another writer has the turn.
    bool takeTurn();
    void giveTurn() { m_turn.unlock(); }

private:
    native::LockFile m_file;
    native::LockFile m_turn; // opened for writing when first needed
    QString m_path;
    bool m_noTurns = false;
};

} // namespace korvex::store
