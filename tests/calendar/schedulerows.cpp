/*
 * Builds and changes the Schedule table on disk that the calendar tests work with.
 * makeApplicationFolder comes first, since it creates the folder and the table that the other
 * functions open. Each row function then opens a table object of its own, makes its change and
 * lets the object go out of scope, so no open table or cursor passes from one call to the next.
 */
#include "schedulerows.h"

#include "scheduling/eventstore.h"
#include "scheduling/scheduletable.h"
#include "store/catalogue.h"
#include "store/table.h"

#include <QDir>
#include <QFile>

namespace korvex::test {

namespace f = store::fields;

namespace {
QString databases(const QString& appFolder) {
    return QDir(appFolder).filePath(QStringLiteral("Databases"));
}

void openAt(store::Table& table, const QString& appFolder, qint64 rowId) {
    scheduling::openSchedule(table, databases(appFolder));
    table.gotoBookmark(rowId);
}
} // namespace

// Can be called again on a folder in use: mkpath accepts an existing folder, the table is created
// only when missing, and WriteOnly truncates the settings file before the new name goes in.
QString makeApplicationFolder(const QString& folder, const QString& company) {
    QDir().mkpath(databases(folder));
    store::createTableIfMissing(databases(folder), store::tables::Schedule,
                                store::layouts::schedule());
    QFile ini(QDir(databases(folder)).filePath(QStringLiteral("Korvex.ini")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write(QStringLiteral("[Company]\r\nName=%1\r\n\r\n").arg(company).toUtf8());
    return folder;
}

namespace {
void append(store::Table& table, const ScheduleRow& row) {
    scheduling::appendOccurrence(
        table, {row.start, row.event, row.checklist, row.duration, row.timeType}, row.finished);
}
} // namespace

// The id is the table's bookmark straight after the append, the same kind of value that openAt
// gives to gotoBookmark.
qint64 addRow(const QString& appFolder, const ScheduleRow& row) {
    store::Table table;
    scheduling::openSchedule(table, databases(appFolder));
    append(table, row);
    return table.bookmark();
}

// A count of 3 from 1 May gives rows on 1, 2 and 3 May, with the other fields at the ScheduleRow
// defaults.
void addRows(const QString& appFolder, const QString& event, QDate start, int count) {
    store::Table table;
    scheduling::openSchedule(table, databases(appFolder));
    table.lockTable();
    for (int i = 0; i < count; ++i)
        append(table, {start.addDays(i), event});
    table.unlockTable();
}

void moveRow(const QString& appFolder, qint64 rowId, QDate start) {
    store::Table table;
    openAt(table, appFolder, rowId);
    table.edit();
    table.setValue(f::StartDate, start);
    table.post();
}

void deleteRow(const QString& appFolder, qint64 rowId) {
    store::Table table;
    openAt(table, appFolder, rowId);
    table.remove();
}

QString scheduleFile(const QString& appFolder) {
    return QDir(databases(appFolder)).filePath(QStringLiteral("Schedule.DAT"));
}

} // namespace korvex::test
