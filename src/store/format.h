#pragma once

namespace korvex::store::format {

// The storage format of a .DAT file; PRAGMA user_version holds it and PRAGMA application_id
// marks the file as a Korvex table. The store opens only CurrentVersion; older versions are
// refused with NotCorrectVersion until Table::upgradeTable() converts them.
//
// Version history
// 1  Definitions in one table korvex_def (kind 'F' field rows in field order with a type
//    code I/A/D/L/M and a size; kind 'X' index rows with their key fields as a JSON array
//    and option bit 1 = unique). Rows in korvex_data; dates as Julian day numbers (INTEGER).
//    No SQL indexes: orders were sorted when a table was opened.
// 2  Definitions in korvex_fields, korvex_indexes and korvex_index_keys; rows in korvex_rows
//    with one column per field, named as the field; dates as ISO text yyyy-MM-dd, booleans
//    0/1, empty fields NULL; one SQL index korvex_idx_N per index definition N.
// The upgrade from 1 runs in one transaction: a failure or crash leaves the old table.
// tools/oldformat writes version 1 tables for tests.
inline constexpr int ApplicationId = 0x4B52564B; // "KRVK"
inline constexpr int CurrentVersion = 2;
inline constexpr int OldestUpgradable = 1;

} // namespace korvex::store::format
