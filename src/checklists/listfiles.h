#pragma once

#include <QString>

namespace korvex::checklists {

// A file dialog filter written as "Description|*.DAT" (pairs joined by '|', patterns by ';')
// in the form Qt's dialogs take: "Description (*.DAT *.dat)". Each pattern is also given in
// lower case, since table files match "*.DAT" without regard to letter case.
QString qtFileFilter(const QString& filter);

// A picked or typed checklist file name with the extension ".DAT" the dialogs default to:
// added when the name does not end with ".DAT" (in any letter case).
QString withDatExtension(const QString& path);

// The file a checklist saved under a typed name goes to: ".DAT" added, and an existing file
// whose name differs only in letter case taken for it, as the table files are found. Empty
// stays empty.
QString finalListPath(const QString& typed);

} // namespace korvex::checklists
