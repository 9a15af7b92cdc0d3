#pragma once

#include "store/nativefile.h"

#include <QString>

namespace korvex::store {

// A table being built under a hidden name beside its final file (see buildingPath). The build
// holds a lock on its own .IDX for as long as it lives, so that no program, on this machine or
// another, takes its files for leftovers. Going, it removes what is left of them: everything
// but what was moved into place.
class Building {
public:
    // Throws DbError when the folder is read-only or the build's lock file cannot be made;
    // tableName is for messages.
    Building(const QString& folder, const QString& baseName, const QString& tableName);
    ~Building();
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;

    // The building name and the .DAT the table is built in.
    QString path() const { return m_path; }
    QString datPath() const { return m_path + QStringLiteral(".DAT"); }

private:
    QString m_path;
    native::LockFile m_lock;
};

// Clears what killed programs left in a folder of tables: the files of tables they were
// building, once no program holds the lock of that build, and journals no program is using.
// A journal that still holds a change being written when its program died is rolled back by
// SQLite instead, so its table comes back as it was before that change. Anything in use, or
// not provably left over, stays. Never fails: what cannot be removed is left for the next time.
void removeLeftovers(const QString& folder);

} // namespace korvex::store
