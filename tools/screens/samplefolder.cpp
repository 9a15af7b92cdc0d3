/*
 * Fills a new application folder with sample data placed around a given day. The folder and its
 * lists are made first, then come the program file, the company, the events and the inspection
 * records. The order matters at the end: the records are begun from schedule rows, and the rows
 * already marked finished decide which become full records and which a draft. Setup and database
 * errors leave as std::runtime_error, the one type the caller has to catch.
 */
#include "samplefolder.h"

#include "app/aboutinfo.h"
#include "applicationfolder.h"
#include "fixedclock.h"
#include "inspections/recordfields.h"
#include "inspections/records.h"
#include "platform/companydata.h"
#include "platform/settingsfile.h"
#include "scheduling/eventstore.h"
#include "scheduling/schedulefields.h"
#include "scheduling/scheduletable.h"
#include "setuperror.h"
#include "store/catalogue.h"
#include "store/errors.h"
#include "store/table.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace korvex::screens {

namespace {

// Never returns, so code after a failed check can go on to use the value that was checked.
[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

// One line of the table below, copied field by field into an EventEntry by addEvents. The interval
// says how far apart the occurrences are, the duration how long each one takes.
struct SampleEvent {
    const char* name;
    const char* checklist;
    const char* interval;
    int intervalQuantity;
    const char* duration;
    int durationQuantity;
    int firstDay; // days from today
    int repetitions;
};

// Work of a building's caretaker, spread so that each line shows a few bars on the chart.
const SampleEvent Events[] = {
    {"Fire extinguishers", "Fire safety yearly", "Quarter", 1, "Week", 2, -170, 5},
    {"Emergency lighting", "Monthly safety round", "Month", 1, "Week", 1, -120, 14},
    {"Sprinklers", "Fire safety yearly", "Month", 2, "Week", 1, -150, 8},
    {"Boiler room", "Workshop machinery", "Quarter", 1, "Month", 1, -160, 5},
    {"Ventilation", "Workshop machinery", "Month", 2, "Week", 2, -100, 7},
    {"Lifts", "Monthly safety round", "Month", 1, "Week", 1, -80, 12},
    {"Roof and gutters", "Monthly safety round", "Year", 1, "Month", 1, -60, 2},
    {"Electrical panels", "Workshop machinery", "Quarter", 1, "Week", 3, -130, 5},
    {"Fire doors", "Fire safety yearly", "Quarter", 1, "Week", 1, -110, 5},
    {"Playground", "Monthly safety round", "Month", 1, "Week", 1, -90, 10},
    {"Water heaters", "Workshop machinery", "Month", 6, "Week", 2, -140, 3},
    {"Alarm system", "Fire safety yearly", "Week", 4, "Day", 3, -95, 14},
};

// Work begun more than five weeks ago is done; what began since is left open, so the chart
// shows some of it overdue and some under way.
constexpr int FinishedBefore = 35;

void writeCompany(const QString& folder) {
    const platform::Folders folders = platform::Folders::fromApplicationFolder(folder);
    platform::SettingsFile settings(platform::settingsPath(folders));
    // The values are matched to the company's fields by position, so their order must not change.
    platform::writeCompany(settings,
                           {QStringLiteral("Northfield Property Services"),
                            QStringLiteral("12 Harbour Road"), QStringLiteral("Kingsbridge"),
                            QStringLiteral("Devon"), QStringLiteral("TQ7 1AB"),
                            QStringLiteral("01548 555 010"), QStringLiteral("01548 555 011"),
                            QStringLiteral("office@northfield.example")});
    // Setting the values is not enough; the file is written here, and a failure ends the making of
    // the folder.
    if (!settings.save())
        fail(settings.errorString());
}

void addEvents(const QString& databases, QDate today) {
    namespace f = scheduling::fields;
    store::Table schedule;
    scheduling::openSchedule(schedule, databases);
    for (const SampleEvent& e : Events) {
        scheduling::EventEntry entry;
        entry.event = QString::fromUtf8(e.name);
        entry.checklist = QString::fromUtf8(e.checklist);
        // A negative day lies in the past: -60 with today as 14 May 2025 gives 15 March 2025.
        entry.firstDate = today.addDays(e.firstDay);
        entry.intervalType = QString::fromUtf8(e.interval);
        entry.intervalQuantity = e.intervalQuantity;
        entry.durationType = QString::fromUtf8(e.duration);
        entry.durationQuantity = e.durationQuantity;
        entry.repetitions = e.repetitions;
        scheduling::saveEvent(schedule, entry);
    }
    for (schedule.first(); !schedule.eof(); schedule.next()) {
        const QDate start = schedule.date(f::StartDate);
        // Counts days since the start, negative for starts still to come, which therefore stay
        // open. With today as 14 May 2025, a start on 9 April is 35 days old and stays open, while
        // one on 8 April is finished on 11 April. The finish date thus always lies before today.
        if (start.daysTo(today) > FinishedBefore) {
            schedule.edit();
            schedule.setValue(f::Finished, start.addDays(3));
            schedule.post();
        }
    }
}

// The inspection records of the fire doors: one for each finished occurrence, every item OK
// but one defect, the older one put right; and a draft of the occurrence under way.
void addRecords(const platform::Folders& folders, QDate today) {
    namespace f = scheduling::fields;
    using namespace inspections;
    // The book works with the sample's day instead of the real one. The clock is declared first so
    // that it outlives the book.
    const test::FixedClock day(today);
    InspectionBook book(folders.databases, day);
    store::Table schedule;
    scheduling::openSchedule(schedule, folders.databases);
    // The rows are collected as bookmarks first, so the walk over the schedule is over before the
    // book begins any record from them.
    QList<qint64> finished, open;
    for (schedule.first(); !schedule.eof(); schedule.next())
        if (schedule.text(f::Event) == QLatin1String("Fire doors"))
            (schedule.isNull(f::Finished) ? open : finished).append(schedule.bookmark());
    int n = 0;
    for (const qint64 row : finished) {
        QString error;
        std::optional<InspectionRecord> rec = book.begin(row, folders.standardLists, &error);
        if (!rec)
            fail(error);
        // The walk above ended past the last row, so the table must go back to this one before its
        // finish date is read.
        schedule.gotoBookmark(row);
        rec->done = schedule.date(f::Finished);
        rec->inspector = QStringLiteral("Anna Berg");
        // Every item is set to OK first; the defect has to come after this loop, or it would be
        // overwritten. The checklist needs at least two items, as findings[1] is the second.
        for (Finding& item : rec->findings)
            item.result = results::OK;
        rec->findings[1].result = results::Defect;
        rec->findings[1].note = QStringLiteral("Closer slow, door stays ajar");
        rec->remarks = QStringLiteral("Corridor B was blocked by pallets; moved.");
        book.finish(*rec);
        // Closes the defect of each record but the last, six days after the inspection. With two
        // finished rows the first gives 1 < 2 and is closed, the second 2 < 2 and stays open; a
        // single row keeps its defect open.
        if (++n < int(finished.size()))
            book.closeDefect(rec->record, 2, rec->done.addDays(6),
                             QStringLiteral("Closer adjusted"), QStringLiteral("Bo Ek"));
    }
    // Only the first open row gets a draft, with one item answered and the others left as begin
    // gave them.
    if (!open.isEmpty()) {
        QString error;
        std::optional<InspectionRecord> rec =
            book.begin(open.first(), folders.standardLists, &error);
        if (!rec)
            fail(error);
        rec->inspector = QStringLiteral("Anna Berg");
        rec->findings[0].result = results::OK;
        book.saveDraft(*rec);
    }
}

} // namespace

void makeSampleFolder(const QString& folder, const QString& listsSource, const QString& programFile,
                      QDate today) {
    // Succeeds also when the folder does not exist yet, as on a first run. Emptying it matters for
    // the copy below, because QFile::copy does not overwrite a file.
    if (!QDir(folder).removeRecursively())
        fail(QStringLiteral("Cannot empty %1").arg(folder));
    try {
        setup::makeApplicationFolder(folder, listsSource);
        const QString program = QDir(folder).filePath(app::programFileName());
        if (!QFile::copy(programFile, program))
            fail(QStringLiteral("Cannot copy %1 to %2").arg(programFile, program));
        writeCompany(folder);
        addEvents(platform::Folders::fromApplicationFolder(folder).databases, today);
        addRecords(platform::Folders::fromApplicationFolder(folder), today);
    } catch (const setup::SetupError& e) {
        // What fail throws inside the try block is already a std::runtime_error and passes both
        // handlers unchanged.
        fail(e.message);
    } catch (const store::DbError& e) {
        fail(e.message());
    }
}

} // namespace korvex::screens
