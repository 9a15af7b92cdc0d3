#pragma once

#include <QString>

namespace korvex::calendar {

// The file in the Databases folder that holds the folder's identity.
inline const QString IdentityFileName = QStringLiteral("Calendar.id");

// The identity of an application folder, which makes the UIDs of its calendar differ from
// those of every other folder: a random UUID kept in Databases/Calendar.id, made the first
// time it is asked for (made is then set). Two programs that make it at once agree on one. A
// copy of the folder keeps it, so the copy's calendar has the same UIDs until the copy's
// file is deleted. Throws CalendarError (Folder) when it can be neither read nor made.
QString folderIdentity(const QString& databasesFolder, bool* made = nullptr);

} // namespace korvex::calendar
