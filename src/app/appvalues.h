#pragma once

#include <QString>

namespace korvex::app {

// The folders of the tree below the application folder. Paths use '/'.
struct Folders {
    QString application;   // the current directory at start
    QString databases;     // application + "/Databases"
    QString help;          // application + "/Help"
    QString helpFile;      // application + "/Help/Korvex.hlp"
    QString lists;         // application + "/Lists"
    QString standardLists; // lists + "/Standardlists/" (with the trailing separator)
    QString sourceLists;   // application + "/Lists/Source lists"

    static Folders fromApplicationFolder(const QString& applicationFolder);
};

// The eight company strings of the settings file, in their order.
struct Company {
    QString name, address, city, state, zip, phone, fax, email;
};

// Values fixed while the main window is created and read by every window afterwards; only the
// company data are written back (by the company data window).
struct AppValues {
    Folders folders;
    int workAreaHeight = 0;
    Company company;
};

// The process's values. Tests set them up as they need.
AppValues& appValues();

} // namespace korvex::app
