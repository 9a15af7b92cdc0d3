/*
 * Turns the Schedule table of an application folder into a calendar, sent to a file or to standard
 * output. exportCalendar names the input files, fills the calendar header and then makes passes
 * with writeEvents, which walks the occurrences, joins in what their inspection records found and
 * hands them to an ICalWriter. A file stamp taken before and after each pass decides whether the
 * pass is kept or repeated. Nothing reaches the output until a pass is accepted, and the failures
 * raised here are CalendarErrors.
 */
#include "calendar/calendarexport.h"

#include "calendar/calendarerror.h"
#include "calendar/calendartext.h"
#include "calendar/folderidentity.h"
#include "calendar/icalwriter.h"
#include "inspections/finishedrecords.h"
#include "platform/appvalues.h"
#include "platform/clock.h"
#include "platform/companydata.h"
#include "platform/oneline.h"
#include "platform/settingsfile.h"
#include "scheduling/scheduletable.h"
#include "store/catalogue.h"
#include "store/files.h"
#include "store/table.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>

namespace korvex::calendar {

namespace {

// Reading again when the table changed meanwhile; a table that changes all the time is
// written as the last read found it.
constexpr int Attempts = 3;

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A settings file that does not exist raises no error here; one that is there but cannot be opened
// does. The handle serves only that test and is closed before SettingsFile is given the path.
QString companyName(const QString& settingsPath) {
    const QFileInfo info(settingsPath);
    if (info.exists()) {
        QFile file(settingsPath);
        if (info.isDir() || !file.open(QIODevice::ReadOnly))
            throw CalendarError(Failure::Folder,
                                QStringLiteral("Cannot read the settings file %1: %2")
                                    .arg(shown(settingsPath), info.isDir()
                                                                  ? QStringLiteral("it is a folder")
                                                                  : file.errorString()));
    }
    return platform::readCompany(platform::SettingsFile(settingsPath)).name;
}

[[noreturn]] void outputFailed(const QString& output, const QString& reason) {
    throw CalendarError(
        Failure::Output,
        QStringLiteral("Cannot write %1: %2").arg(shown(output), platform::oneLine(reason)));
}

// One pass over Schedule as it stands, into device; the number of events. Throws
// CalendarError: Table, Stopped, or Output with the device's reason.
int writeEvents(QIODevice& device, const ApplicationFiles& files, const ExportRequest& request,
                const CalendarHeader& header, QDate today, const StopCheck& stop) {
    ICalWriter writer(device, header);
    bool complete = false;
    inspections::FinishedRecords records;
    try {
        records = inspections::FinishedRecords::read(files.databases);
    } catch (const store::DbError& e) {
        throw CalendarError(Failure::Table,
                            QStringLiteral("Cannot read the inspection records in %1: %2")
                                .arg(shown(files.databases), platform::oneLine(e.message())));
    }
    try {
        store::Table schedule;
        scheduling::openSchedule(schedule, files.databases, store::Table::OpenMode::ReadOnly);
        complete = walkOccurrences(
            schedule, request.filter, today,
            [&](const Occurrence& o) {
                const auto inspected = records.of(o.rowId, o.event);
                if (!inspected) {
                    writer.add(o);
                    return;
                }
                Occurrence withRecord = o;
                withRecord.inspected = inspectedText(*inspected);
                writer.add(withRecord);
            },
            stop);
    } catch (const store::DbError& e) {
        throw CalendarError(Failure::Table,
                            QStringLiteral("Cannot read the schedule %1: %2")
                                .arg(shown(files.schedule), platform::oneLine(e.message())));
    }
    // A false result from walkOccurrences is taken as a stop. Throwing here skips finish(), so the
    // closing lines of the calendar are not written.
    if (!complete)
        throw CalendarError(
            Failure::Stopped,
            request.output == QLatin1String("-")
                ? QStringLiteral("stopped before the calendar was written")
                : QStringLiteral("stopped; %1 was left as it was").arg(shown(request.output)));
    // finish() writes the calendar's end and flushes what the writer still holds in its buffer;
    // without it the last events could be missing.
    writer.finish();
    return writer.count();
}

} // namespace

ApplicationFiles applicationFiles(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.exists())
        throw CalendarError(Failure::Folder,
                            QStringLiteral("The folder %1 does not exist").arg(shown(folder)));
    const platform::Folders folders =
        platform::Folders::fromApplicationFolder(info.absoluteFilePath());
    // A plain file given as the folder ends here too, with the same message as a folder without
    // Databases.
    if (!info.isDir() || !QFileInfo(folders.databases).isDir())
        throw CalendarError(Failure::Folder,
                            QStringLiteral("%1 is not an application folder: it has no "
                                           "Databases folder")
                                .arg(shown(folder)));
    ApplicationFiles files;
    files.databases = folders.databases;
    files.schedule =
        store::resolveFile(folders.databases, store::tables::Schedule + QStringLiteral(".DAT"));
    files.settings = platform::settingsPath(folders);
    files.findings = store::resolveFile(folders.databases, QStringLiteral("Findings.DAT"));
    return files;
}

ExportResult exportCalendar(const ExportRequest& request, const platform::Clock& clock,
                            const StopCheck& stop) {
    const ApplicationFiles files = applicationFiles(request.folder);
    CalendarHeader header;
    header.name = calendarName(companyName(files.settings));
    if (!QFileInfo::exists(files.schedule))
        throw CalendarError(Failure::Table,
                            QStringLiteral("Cannot read the schedule: the table Schedule does "
                                           "not exist in %1")
                                .arg(shown(files.databases)));
    // folderIdentity may create the identity file, so it comes after the test for Schedule: a
    // folder without the table is refused before anything is written into it.
    header.folderIdentity = folderIdentity(files.databases);
    header.stamp = QDateTime::currentDateTimeUtc();
    header.remindDays = request.remindDays;
    const bool toStandardOutput = request.output == QLatin1String("-");
    const QString outputName =
        toStandardOutput ? QStringLiteral("standard output") : request.output;

    for (int attempt = 1;; ++attempt) {
        const FileStamp before = tableStamp(files.schedule);
        // Asked anew for each pass, so a repeat after midnight works out the states for the new
        // day.
        const QDate today = clock.today();
        QBuffer memory;
        std::unique_ptr<QSaveFile> file;
        QIODevice* device = &memory;
        // Standard output cannot be taken back once written, so the pass is collected in memory
        // first; a file goes through QSaveFile, which leaves the old one in place until commit().
        if (toStandardOutput) {
            memory.open(QIODevice::WriteOnly);
        } else {
            file = std::make_unique<QSaveFile>(request.output);
            if (!file->open(QIODevice::WriteOnly))
                outputFailed(outputName, file->errorString());
            store::giveRights(*file, store::rightsFor(request.output));
            device = file.get();
        }

        ExportResult result;
        try {
            result.events = writeEvents(*device, files, request, header, today, stop);
        } catch (const CalendarError& e) {
            if (file)
                file->cancelWriting();
            // The writer reports only the device's reason, so the name of the output is added
            // here; the other kinds pass through unchanged.
            if (e.failure() == Failure::Output)
                outputFailed(outputName, e.message());
            throw;
        }
        // The stamp from before the pass is returned, so a change made during the last pass still
        // shows as a difference when it is compared with the table later.
        result.schedule = before;

        // With Attempts at 3, a changed stamp after pass 1 or 2 discards the output and starts
        // over, while pass 3 is accepted whatever the stamp says. writeEvents has returned by now
        // and its local Table is gone, which tableStamp needs because it opens and closes the file
        // itself.
        if (tableStamp(files.schedule) != before && attempt < Attempts) {
            if (file)
                file->cancelWriting();
            continue;
        }
        if (file) {
            if (!file->commit())
                outputFailed(outputName, file->errorString());
        } else {
            // A short write or a failed flush counts as a failure too, so a full disk behind a
            // redirected output is not reported as success.
            QFile out;
            if (!out.open(stdout, QIODevice::WriteOnly) ||
                out.write(memory.data()) != memory.size() || !out.flush())
                outputFailed(outputName, out.errorString());
        }
        return result;
    }
}

} // namespace korvex::calendar
