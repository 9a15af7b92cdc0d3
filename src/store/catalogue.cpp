#include "store/catalogue.h"

#include "store/table.h"

#include <QDir>
#include <QFileInfo>

namespace korvex::store {

bool isMemoryName(const QString& databaseName) {
    return databaseName.compare(MemoryDatabase, Qt::CaseInsensitive) == 0;
}

namespace layouts {

namespace {
FieldDef text(const char* name, int size) {
    return {QLatin1String(name), FieldType::Text, size};
}
FieldDef of(const char* name, FieldType type) {
    return {QLatin1String(name), type, 0};
}
IndexDef eventStart() {
    return {tables::EventStart, {QStringLiteral("Event"), QStringLiteral("Start date")}, false};
}
} // namespace

TableDefs schedule() {
    TableDefs d;
    d.fields = {of("Start date", FieldType::Date),
                text("Event", 50),
                text("Checklist", 50),
                of("Duration", FieldType::Integer),
                text("Time type", 10),
                of("Postponed", FieldType::Integer),
                of("Finished", FieldType::Date),
                of("Resource", FieldType::Integer),
                of("Notes", FieldType::Memo),
                of("Work amount", FieldType::Integer)};
    d.indexes = {eventStart()};
    return d;
}

TableDefs scheduleTemp() {
    TableDefs d;
    d.fields = {of("Start date", FieldType::Date),
                of("End date", FieldType::Date),
                text("Event", 50),
                text("Checklist", 50),
                of("Duration", FieldType::Integer),
                text("Time type", 10),
                of("Postponed", FieldType::Integer),
                of("Finished", FieldType::Date)};
    d.indexes = {eventStart()};
    return d;
}

TableDefs checklistFields() {
    TableDefs d;
    d.fields = {of("Key", FieldType::Integer), text("Interval", 10), text("Object", 50),
                text("Check", 250)};
    return d;
}

TableDefs glist() {
    TableDefs d = checklistFields();
    d.indexes = {IndexDef{QStringLiteral("Key"), {QStringLiteral("Key")}, false}};
    return d;
}

TableDefs sourceList() {
    TableDefs d;
    d.fields = {text("Item", 10), of("Out of service", FieldType::Boolean), text("Interval", 15),
                text("Check", 250)};
    return d;
}

} // namespace layouts

QString listName(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    if (name.size() < 4)
        return name;
    return name.left(name.size() - 4);
}

QStringList tableFiles(const QString& folder) {
    QStringList out;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return out;
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& e : entries)
        if (e.endsWith(QLatin1String(".DAT"), Qt::CaseInsensitive))
            out << dir.filePath(e);
    return out;
}

QString resolveFile(const QString& folder, const QString& name) {
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return exact;
}

void buildMemoryTable(const QString& dataFolder, const QString& templateName, Table& target,
                      const QString& targetName) {
    Table tmpl;
    tmpl.setDatabaseName(dataFolder);
    tmpl.setTableName(templateName);
    tmpl.readDefs();
    target.close();
    target.setDatabaseName(MemoryDatabase);
    target.setTableName(targetName);
    target.setDefs(tmpl.defs());
    if (target.exists())
        target.emptyTable();
    else
        target.createTable();
}

void createChecklistFile(const QString& path, const QList<FieldDef>& fields) {
    Table t;
    t.setTableName(QFileInfo(path).absoluteFilePath());
    if (t.exists())
        return;
    TableDefs defs;
    defs.fields = fields;
    // The list-named index is made with the table, so no file ever lacks it.
    defs.indexes = {IndexDef{listName(path), {QStringLiteral("Key")}, false}};
    t.setDefs(defs);
    t.createTable();
}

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
