#pragma once

#include <QString>

namespace korvex::store {

// Clears what killed programs left in a folder of tables: the files of tables they were
// building (named with their process id, see buildingPath) once that process no longer runs,
// and journals no program is using. A journal that still holds a change being written when
// its program died is rolled back by SQLite instead, so its table comes back as it was before
// that change. Anything in use, or not provably left over, stays. Never fails: what cannot be
// removed is left for the next time.
void removeLeftovers(const QString& folder);

} // namespace korvex::store
