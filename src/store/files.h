#pragma once

// Table files on disk and the names that find them: letter case ignored as on Windows, the
// in-memory database by its name, and the companion file beside each .DAT.

#include <QString>
#include <QStringList>
#include <filesystem>

namespace korvex::store {

// The database name of the process's in-memory database.
inline const QString MemoryDatabase = QStringLiteral("Memory");
bool isMemoryName(const QString& databaseName);

// The entry of folder whose name equals name without regard to letter case: the exact name
// when it exists, else the first case-insensitive match, else folder/name as given.
QString resolveFile(const QString& folder, const QString& name);

// Every entry of a folder whose name matches "*.DAT" without regard to letter case, every
// kind of entry included (hidden files, directories). Full paths, in the file system's order.
// A missing folder gives an empty list.
QStringList tableFiles(const QString& folder);

// List name of a file: the file name without its folder, less its last four characters;
// a name shorter than four characters is left whole.
QString listName(const QString& fileName);

// The NAME.IDX beside NAME.DAT, found without regard to letter case.
QString companionPath(const QString& datPath);

// Whether the owner write bit of a file or folder is clear. Checked by the store itself, so
// a read-only file behaves the same for every user, root included.
bool isReadOnlyPath(const QString& path);

// The hidden name a table is built under beside its final file, by process pid:
// ".NAME.creating-PID". Where that name, with the longest ending SQLite or the store puts
// after it, would pass the file system's limit, a short name made from a hash of NAME stands
// instead, so every name the file system takes for the final file can be built.
QString buildingPath(const QString& folder, const QString& baseName, qint64 pid);
// The process id in a file name that a build left (the building name, its .DAT, .IDX and
// journals), 0 for any other name.
qint64 buildingPid(const QString& fileName);

// A path as the operating system's calls take it.
std::filesystem::path nativePath(const QString& path);

} // namespace korvex::store
