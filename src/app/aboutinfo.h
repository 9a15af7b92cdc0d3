#pragma once

#include <QString>
#include <QStringList>

namespace korvex::app {

// The two texts of the about box, read from the version information of the program file.
struct AboutTexts {
    QString version;   // "Version " + FileVersion
    QString copyright; // "Copyright " + LegalCopyright
};

// The program file's name in the application folder.
QString programFileName();

// The ten string keys asked for, in order.
const QStringList& versionKeys();

// Reads the version information of programFile: the translation, then each key under it. A
// missing file, missing information or a missing key shows "unknown" after the word.
AboutTexts readAboutTexts(const QString& programFile);

} // namespace korvex::app
