#pragma once

#include "store/definitions.h"
#include "store/files.h"

#include <QString>
#include <QStringList>

// The tables of the installation and the two memory tables: their names and layouts, and how
// memory tables and checklist files are made from them. Above the table handle, which it uses.

namespace korvex::store {

class Table;

// Names of the installation tables and of the two memory tables.
namespace tables {
inline const QString Schedule = QStringLiteral("Schedule");
inline const QString ScheduleTemp = QStringLiteral("ScheduleTemp");
inline const QString ScheduleM = QStringLiteral("ScheduleM");
inline const QString Glist = QStringLiteral("Glist");
inline const QString Templist = QStringLiteral("Templist");
inline const QString EventStart = QStringLiteral("EventStart");
} // namespace tables

// Field names of Schedule, which ScheduleM copies (with an End date of its own), and of the
// checklist tables.
namespace fields {
inline const QString StartDate = QStringLiteral("Start date");
inline const QString Event = QStringLiteral("Event");
inline const QString Checklist = QStringLiteral("Checklist");
inline const QString Duration = QStringLiteral("Duration");
inline const QString TimeType = QStringLiteral("Time type");
inline const QString Postponed = QStringLiteral("Postponed");
inline const QString Finished = QStringLiteral("Finished");
inline const QString Resource = QStringLiteral("Resource");
inline const QString Notes = QStringLiteral("Notes");
inline const QString WorkAmount = QStringLiteral("Work amount");
inline const QString EndDate = QStringLiteral("End date"); // ScheduleM only
inline const QString Key = QStringLiteral("Key");
} // namespace fields

// Layouts of the tables that come with the installation.
namespace layouts {
TableDefs schedule();        // 10 fields, index EventStart (Event, Start date)
TableDefs scheduleTemp();    // fields of ScheduleM (End date included), index EventStart
TableDefs glist();           // Key, Interval, Object, Check; index Key (not unique)
TableDefs checklistFields(); // the four checklist fields, no index
TableDefs sourceList();      // Item, Out of service, Interval, Check; no index
} // namespace layouts

// Builds a memory table from a template: reads the template's definitions from its file in
// dataFolder, copies them to target (set to "Memory" / targetName), and empties the target
// when it exists, else creates it. The target handle is left closed.
void buildMemoryTable(const QString& dataFolder, const QString& templateName, Table& target,
                      const QString& targetName);

// Creates a checklist file at path (NAME.DAT) from the given field definitions, with no
// index definitions copied, then adds the index named after the list name on Key.
// Does nothing when the table exists already.
void createChecklistFile(const QString& path, const QList<FieldDef>& fieldDefs);
// The definitions createChecklistFile gives the list at path.
TableDefs checklistDefs(const QString& path, const QList<FieldDef>& fieldDefs);

// Creates an empty table at folder/name with the given layout unless it exists.
// Returns whether it was created.
bool createTableIfMissing(const QString& folder, const QString& name, const TableDefs& defs);

} // namespace korvex::store
