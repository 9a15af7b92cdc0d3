#pragma once

// Guards for work on a table handle that must be undone on every way out of it, a thrown
// error included.

#include "store/table.h"

namespace korvex::store {

// Screen updates off while the work moves the cursor: the handle's views wait, and get one
// reset when the guard goes.
class ControlsDisabled {
public:
    explicit ControlsDisabled(Table& table);
    ~ControlsDisabled();
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    Table& m_table;
};

// Locked work, stored whole or not at all: takes the handle's write lock (TableLocked when
// another writer keeps it); commit() stores the work and lets go of the lock, and a guard
// that goes without commit(), because the work failed, drops everything done since. Inside
// work that already holds the lock it leaves both to that work.
class LockedWork {
public:
    explicit LockedWork(Table& table);
    ~LockedWork();
    LockedWork(const LockedWork&) = delete;
    LockedWork& operator=(const LockedWork&) = delete;
    void commit();

private:
    Table& m_table;
    bool m_owns = false;
};

} // namespace korvex::store
