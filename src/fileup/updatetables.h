#pragma once

#include <QString>

namespace korvex::platform {
class Dialogs;
}

namespace korvex::fileup {

// The routines in PascalCase keep the names the program's routines have always had, so they can
// be found by those names; everything else is camelCase.

// Brings every table of folder ("*.DAT" in any letter case, every kind of entry) that an older
// storage format wrote up to the current one. A table that opens is current and is only closed
// again; any other failure to open passes the entry over. A failed upgrade shows the store's
// message in the error box and ends the walk there: then the result is false, else true.
bool UpdateTables(const QString& folder, platform::Dialogs& dialogs);

} // namespace korvex::fileup
