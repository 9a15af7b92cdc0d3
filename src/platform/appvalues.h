#pragma once

#include <QString>

namespace korvex::platform {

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

// The process-wide values: built once by main() and handed to each window with the services.
// Only the company data change afterwards, written back by the company data window.
struct AppValues {
    Folders folders;
    int workAreaHeight = 0; // the client height a window may have down to the task bar
    Company company;
};

} // namespace korvex::platform
