#pragma once

#include <QString>

class QSettings;

namespace korvex::launcher {

// Where a start of korvex works, and why there.
enum class FolderSource { Given, LastUsed, Default };

struct FolderChoice {
    QString path; // absolute and clean
    FolderSource source = FolderSource::Default;
};

// The folder given on the command line (relative to currentFolder), else the folder this user
// worked in last while it is still a folder, else "Korvex" in home. A last folder that has gone
// (a shared drive not mounted) gives way to the default rather than being made again empty.
FolderChoice chooseFolder(const QString& given, const QString& lastUsed, const QString& home,
                          const QString& currentFolder);

// What a folder needs before Korvex can start in it.
enum class FolderState {
    Ready,      // holds Databases/, as made before or installed by the run command
    ToMake,     // missing, or a folder without Databases/: made from the templates
    NotAFolder, // a file or something else stands there
    ReadOnly    // a folder that is to be made or worked in, but cannot be written
};

FolderState folderState(const QString& folder);

// The clear message for a state that stops the start (NotAFolder, ReadOnly).
QString stateMessage(const QString& folder, FolderState state);

// The last folder is kept in the user's own settings, never in a folder's Korvex.ini (which is
// the company's, shared by everyone who works there).
QString lastFolder(const QSettings& settings);
void rememberFolder(QSettings& settings, const QString& folder);

} // namespace korvex::launcher
