#pragma once

#include "store/definitions.h"

#include <QString>

namespace korvex::store::upgrade {

// Type codes of the field definitions of storage format 1: I integer, A text, D date,
// L boolean, M memo.
QString version1TypeCode(FieldType type);
bool version1Type(const QString& code, FieldType* type);

// Converts the table file at datPath from an older storage format to the current one, in
// one transaction under an exclusive lock on idxPath. A current table is left as it is; a
// table whose old contents make no sense throws Damaged and stays unchanged.
void upgradeFile(const QString& datPath, const QString& idxPath, const QString& tableName);

} // namespace korvex::store::upgrade
