#pragma once

namespace korvex::store::format {

// The storage format of a .DAT file; PRAGMA user_version holds it and PRAGMA application_id
// marks the file as a Korvex table. The store opens only CurrentVersion; older versions are
// refused with NotCorrectVersion until Table::upgradeTable() converts them.
// (The helper that builds the store fills in the version history here.)
inline constexpr int ApplicationId = 0x4B52564B; // "KRVK"
inline constexpr int CurrentVersion = 2;
inline constexpr int OldestUpgradable = 1;

} // namespace korvex::store::format
