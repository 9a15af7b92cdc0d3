#include "store/guards.h"

namespace korvex::store {

ControlsDisabled::ControlsDisabled(Table& table) : m_table(table) {
    m_table.disableControls();
}

ControlsDisabled::~ControlsDisabled() {
    m_table.enableControls();
}

LockedWork::LockedWork(Table& table) : m_table(table) {
    if (m_table.isLocked())
        return;
    m_table.lockTable();
    m_owns = true;
}

LockedWork::~LockedWork() {
    if (!m_owns)
        return;
    try {
        m_table.rollbackLock();
    } catch (const DbError&) {
        // The rollback itself is done; only the cursor could not be put back. The error that
        // ended the work is the one to report.
    }
}

void LockedWork::commit() {
    if (!m_owns)
        return;
    m_table.unlockTable();
    m_owns = false;
}

} // namespace korvex::store
