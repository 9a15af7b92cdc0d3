/*
 * Derives the program's folder paths from the application folder by joining fixed names.
 */
#include "appvalues.h"

#include <QDir>

namespace korvex::platform {

Folders Folders::fromApplicationFolder(const QString& applicationFolder) {
    Folders f;
    f.application = QDir::fromNativeSeparators(applicationFolder);
    // Trailing slashes would double in the joins: "C:/App//" becomes "C:/App". The size test keeps
    // a lone "/" from being emptied.
    while (f.application.size() > 1 && f.application.endsWith('/'))
        f.application.chop(1);
    f.databases = f.application + "/Databases";
    f.help = f.application + "/Help";
    f.helpFile = f.help + "/Korvex.hlp";
    f.lists = f.application + "/Lists";
    f.standardLists = f.lists + "/Standardlists/";
    f.sourceLists = f.lists + "/Source lists";
    return f;
}

} // namespace korvex::platform
