#pragma once

#include <QString>

namespace korvex::store::upgrade {

// Converts the table file at datPath from an older storage format to the current one, in
// one transaction under an exclusive lock on idxPath. A current table is left as it is; a
// table whose old contents make no sense throws Damaged and stays unchanged.
void upgradeFile(const QString& datPath, const QString& idxPath, const QString& tableName);

} // namespace korvex::store::upgrade
