#pragma once

// Table files on disk and the names that find them: letter case ignored as on Windows, the
// in-memory database by its name, and the companion file beside each .DAT.

#include "store/nativefile.h"

#include <QString>
#include <QStringList>
#include <filesystem>

class QFileDevice;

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

// The hidden name a table is built under beside its final file, by process pid and a token
// that tells builds apart (process ids repeat across machines): ".NAME.creating-PID-TOKEN".
// Where that name, with the longest ending SQLite or the store puts after it, would pass the
// file system's limit, a short name made from a hash of NAME stands instead, so every name the
// file system takes for the final file can be built.
QString buildingPath(const QString& folder, const QString& baseName, qint64 pid,
                     const QString& token);
// The building name a file of a build carries (the name itself, its .DAT, .IDX and journals),
// without those endings; empty for any other name.
QString buildingName(const QString& fileName);

// The rights a file made to stand at target gets (those of the file it replaces, else those the
// folder gives a new file), and giving them to a file made under another name before it is
// moved there, so that everyone the folder lets in can read and write what is made in it.
native::Rights rightsFor(const QString& target);
void giveRights(const QFileDevice& file, const native::Rights& rights);
void giveRights(const QString& path, const native::Rights& rights);

// A path as the operating system's calls take it.
std::filesystem::path nativePath(const QString& path);

} // namespace korvex::store
