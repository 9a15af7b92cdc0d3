#pragma once

#include "definitions.h"

#include <QString>
#include <QStringList>

namespace korvex::store {

class Table;

// The database name of the process's in-memory database.
inline const QString MemoryDatabase = QStringLiteral("Memory");
bool isMemoryName(const QString& databaseName);

// Names of the installation tables and of the two memory tables.
namespace tables {
inline const QString Schedule = QStringLiteral("Schedule");
inline const QString ScheduleTemp = QStringLiteral("ScheduleTemp");
inline const QString ScheduleM = QStringLiteral("ScheduleM");
inline const QString Glist = QStringLiteral("Glist");
inline const QString Templist = QStringLiteral("Templist");
inline const QString EventStart = QStringLiteral("EventStart");
} // namespace tables

// Layouts of the tables that come with the installation.
namespace layouts {
TableDefs schedule();        // 10 fields, index EventStart (Event, Start date)
TableDefs scheduleTemp();    // fields of ScheduleM (End date included), index EventStart
TableDefs glist();           // Key, Interval, Object, Check; index Key (not unique)
TableDefs checklistFields(); // the four checklist fields, no index
TableDefs sourceList();      // Item, Out of service, Interval, Check; no index
} // namespace layouts

// List name of a file: the file name without its folder, less its last four characters;
// a name shorter than four characters is left whole.
QString listName(const QString& fileName);

// Every entry of a folder whose name matches "*.DAT" without regard to letter case, every
// kind of entry included (hidden files, directories). Full paths, in the file system's order.
// A missing folder gives an empty list.
QStringList tableFiles(const QString& folder);

// The entry of folder whose name equals name without regard to letter case: the exact name
// when it exists, else the first case-insensitive match, else folder/name as given.
QString resolveFile(const QString& folder, const QString& name);

// Builds a memory table from a template: reads the template's definitions from its file in
// dataFolder, copies them to target (set to "Memory" / targetName), and empties the target
// when it exists, else creates it. The target handle is left closed.
void buildMemoryTable(const QString& dataFolder, const QString& templateName, Table& target,
                      const QString& targetName);

// Creates a checklist file at path (NAME.DAT) from the given field definitions, with no
// index definitions copied, then adds the index named after the list name on Key.
// Does nothing when the table exists already.
void createChecklistFile(const QString& path, const QList<FieldDef>& fields);

// Creates an empty table at folder/name with the given layout unless it exists.
// Returns whether it was created.
bool createTableIfMissing(const QString& folder, const QString& name, const TableDefs& defs);

} // namespace korvex::store
