/*
 * Sets up the application folder the hardening tests work in, starts worker processes on it and
 * reads back what they left. A test starts a worker, takes its READY line where the mode prints
 * one, and collects the remaining output as a log. It then compares that log with the stored rows
 * and checks the table files.
 */
#include "hardeningfixture.h"
#include "testfolder.h"

#include "integrity.h"
#include "scheduling/eventstore.h"
#include "scheduling/schedulefields.h"
#include "scheduling/scheduletable.h"
#include "store/errors.h"

#include <QDirIterator>

namespace korvex::test {

AppFolderFixture::AppFolderFixture() {
    store::createTableIfMissing(folders.databases, store::tables::Schedule,
                                store::layouts::schedule());
}

std::unique_ptr<HelperProcess> AppFolderFixture::worker(const QStringList& args) {
    return std::make_unique<HelperProcess>(test::buildPath(HARDENING_WORKER), args);
}

QStringList AppFolderFixture::restOf(HelperProcess& process) {
    QStringList lines;
    // An empty string ends the loop, so a blank line from a worker would cut its log short there.
    for (QString line = process.readLine(); !line.isEmpty(); line = process.readLine())
        lines.append(line);
    return lines;
}

ScheduleRows AppFolderFixture::scheduleRows() {
    store::Table t;
    scheduling::openSchedule(t, folders.databases, store::Table::OpenMode::ReadOnly);
    ScheduleRows rows;
    // Duplicates stay in the list, so a start date stored twice makes an event differ from the
    // expected dates.
    for (t.first(); !t.eof(); t.next())
        rows[t.text(scheduling::fields::Event)].append(t.date(scheduling::fields::StartDate));
    return rows;
}

void AppFolderFixture::saveSeries(const QString& event, int repetitions) {
    store::Table t;
    scheduling::openSchedule(t, folders.databases);
    scheduling::saveEvent(t, seriesEntry(event, repetitions));
}

QStringList AppFolderFixture::damagedTables() {
    QStringList damaged;
    QDirIterator it(folder.path(), {QStringLiteral("*.DAT")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        try {
            // Opening first lets SQLite roll back what a killed writer left in its journal.
            store::Table t;
            t.setTableName(path);
            t.open();
            t.close();
        } catch (const store::DbError& e) {
            // A table that fails to open is listed once, with the store's message, and skips the
            // integrity check.
            damaged.append(path + QStringLiteral(": ") + e.message());
            continue;
        }
        const QString check = integrityCheck(path);
        if (check != QLatin1String("ok"))
            damaged.append(path + QStringLiteral(": ") + check);
    }
    // This search has to follow the loop above: run earlier, it would report journals that opening
    // their tables still clears.
    QDirIterator left(folder.path(), {QStringLiteral("*.creating-*"), QStringLiteral("*-journal")},
                      QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (left.hasNext())
        damaged.append(left.next() + QStringLiteral(": left over after the next open"));
    return damaged;
}

} // namespace korvex::test
