#pragma once

#include "store/nativefile.h"

#include <QString>

namespace korvex::inspections {

// Who has the record of an occurrence open: one lock byte per occurrence in the companion file
// Inspections.IDX, as the store holds its sharing locks there, so it ends with the process
// however that ends. The holder's name stands in a small file beside it while the lock is held;
// it only says who, the lock alone decides.
class RecordHold {
public:
    RecordHold() = default;
    ~RecordHold() { release(); }
    RecordHold(const RecordHold&) = delete;
    RecordHold& operator=(const RecordHold&) = delete;

    enum class Outcome { Held, HeldElsewhere, Failed };
    // One attempt at holding occurrence's record for name. HeldElsewhere: holder() names who
    // has it; Failed: error() says why it cannot be held (then nobody can change it here).
    Outcome take(const QString& databasesFolder, qint64 occurrence, const QString& name);
    void release();
    bool held() const { return m_file.isOpen(); }
    const QString& holder() const { return m_holder; }
    const QString& error() const { return m_error; }

private:
    store::native::LockFile m_file;
    QString m_namePath;
    QString m_holder;
    QString m_error;
};

// What a second user is told.
QString heldByMessage(const QString& holder);

} // namespace korvex::inspections
