/*
 * Holds the table layouts as plain definitions and turns definitions into tables through the Table
 * handle. A layout function only returns data; nothing is created until that data is given to a
 * handle with setDefs and followed by createTable. The makers set the handle's name first, then
 * ask whether the table exists, and only then create it, so a table already there is not created
 * again.
 */
#include "store/catalogue.h"

#include "store/table.h"

#include <QDir>
#include <QFileInfo>

namespace korvex::store {

namespace layouts {

namespace {
FieldDef text(const QString& name, int size) {
    return {name, FieldType::Text, size};
}
// Size 0 goes with the types that have no length of their own; only text() sets one.
FieldDef of(const QString& name, FieldType type) {
    return {name, type, 0};
}
// Shared by both schedule layouts, so their rows can be walked in the same order: by Event, then
// by Start date within an event. The index is not unique, so two equal pairs are allowed.
IndexDef eventStart() {
    return {tables::EventStart, {fields::Event, fields::StartDate}, false};
}
} // namespace

TableDefs schedule() {
    TableDefs d;
    d.fields = {of(fields::StartDate, FieldType::Date),
                text(fields::Event, 50),
                text(fields::Checklist, 50),
                of(fields::Duration, FieldType::Integer),
                text(fields::TimeType, 10),
                of(fields::Postponed, FieldType::Integer),
                of(fields::Finished, FieldType::Date),
                of(fields::Resource, FieldType::Integer),
                of(fields::Notes, FieldType::Memo),
                of(fields::WorkAmount, FieldType::Integer)};
    d.indexes = {eventStart()};
    return d;
}

// Differs from schedule() by the End date after Start date and by leaving out Resource, Notes and
// Work amount. A field added to one layout does not appear in the other.
TableDefs scheduleTemp() {
    TableDefs d;
    d.fields = {of(fields::StartDate, FieldType::Date),
                of(fields::EndDate, FieldType::Date),
                text(fields::Event, 50),
                text(fields::Checklist, 50),
                of(fields::Duration, FieldType::Integer),
                text(fields::TimeType, 10),
                of(fields::Postponed, FieldType::Integer),
                of(fields::Finished, FieldType::Date)};
    d.indexes = {eventStart()};
    return d;
}

TableDefs checklistFields() {
    TableDefs d;
    d.fields = {of(fields::Key, FieldType::Integer), text(QStringLiteral("Interval"), 10),
                text(QStringLiteral("Object"), 50), text(QStringLiteral("Check"), 250)};
    return d;
}

TableDefs glist() {
    // Starts from the plain checklist fields and adds only the index, so the two layouts cannot
    // drift apart.
    TableDefs d = checklistFields();
    d.indexes = {IndexDef{fields::Key, {fields::Key}, false}};
    return d;
}

TableDefs sourceList() {
    TableDefs d;
    d.fields = {text(QStringLiteral("Item"), 10),
                of(QStringLiteral("Out of service"), FieldType::Boolean),
                text(QStringLiteral("Interval"), 15), text(QStringLiteral("Check"), 250)};
    return d;
}

} // namespace layouts

void buildMemoryTable(const QString& dataFolder, const QString& templateName, Table& target,
                      const QString& targetName) {
    Table tmpl;
    tmpl.setDatabaseName(dataFolder);
    tmpl.setTableName(templateName);
    tmpl.readDefs();
    // The handle is closed before its database and name change, so it is not open on one table
    // while naming another.
    target.close();
    target.setDatabaseName(MemoryDatabase);
    target.setTableName(targetName);
    target.setDefs(tmpl.defs());
    if (target.exists())
        target.emptyTable();
    else
        target.createTable();
}

void createChecklistFile(const QString& path, const QList<FieldDef>& fieldDefs) {
    Table t;
    // The absolute path serves as the table name and no database folder is set; a relative path is
    // resolved against the current folder.
    t.setTableName(QFileInfo(path).absoluteFilePath());
    if (t.exists())
        return;
    t.setDefs(checklistDefs(path, fieldDefs));
    t.createTable();
}

TableDefs checklistDefs(const QString& path, const QList<FieldDef>& fieldDefs) {
    TableDefs defs;
    defs.fields = fieldDefs;
    // The list-named index is made with the table, so no file ever lacks it.
    defs.indexes = {IndexDef{listName(path), {fields::Key}, false}};
    return defs;
}

// An existing table gives false whatever its layout; it is not compared with defs.
bool createTableIfMissing(const QString& folder, const QString& name, const TableDefs& defs) {
    Table t;
    t.setDatabaseName(folder);
    t.setTableName(name);
    if (t.exists())
        return false;
    t.setDefs(defs);
    t.createTable();
    return true;
}

} // namespace korvex::store
