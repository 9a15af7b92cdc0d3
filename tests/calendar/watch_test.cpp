// The watch in this process, with a day that the test moves on: it writes again when the
// table, the settings file or the day changes, and keeps going when a write fails.
#include "calendar/calendarerror.h"
#include "calendar/watch.h"
#include "calendarfixture.h"
#include "files.h"
#include "store/table.h"

#include <QDir>
#include <memory>

namespace korvex::test {
namespace {

TEST_F(CalendarTest, TheWatchWritesAgainWhenTableSettingsDayOrFileChangeAndOutlastsALockedTable) {
    addRow(app, {QDate(2025, 5, 14), QStringLiteral("Pumps")});
    const QString databases = QDir(app).filePath(QStringLiteral("Databases"));
    int writes = 0;
    QStringList warnings;
    std::unique_ptr<store::Table> holder;
    int step = 0;
    int calls = 0;
    int heldCalls = 0;

    // Asked every tenth of a second while the watch waits: plays the other programs.
    const calendar::StopCheck script = [&] {
        if (++calls > 600) {
            ADD_FAILURE() << "the watch did not get on; at step " << step;
            return true;
        }
        const IcsFile ics = readIcsFile(output());
        switch (step) {
        case 0: // written once; the next day begins
            if (writes < 1)
                return false;
            EXPECT_EQ(ics.event(QStringLiteral("Pumps"))[QStringLiteral("CATEGORIES")],
                      QStringLiteral("Coming"));
            clock.advanceDays(1);
            ++step;
            return false;
        case 1: // the state of the day; then the company is renamed
            if (writes < 2)
                return false;
            EXPECT_EQ(ics.event(QStringLiteral("Pumps"))[QStringLiteral("CATEGORIES")],
                      QStringLiteral("Begun"));
            makeApplicationFolder(app, QStringLiteral("Bright Ltd"));
            ++step;
            return false;
        case 2: // the new name; then the file is deleted
            if (writes < 3)
                return false;
            EXPECT_EQ(ics.calendar[QStringLiteral("NAME")], QStringLiteral("Bright Ltd plan"));
            EXPECT_TRUE(QFile::remove(output()));
            ++step;
            return false;
        case 3: // made again; then a row is saved and the table held by another program
            if (writes < 4)
                return false;
            EXPECT_EQ(ics.calendar[QStringLiteral("NAME")], QStringLiteral("Bright Ltd plan"));
            addRow(app, {QDate(2025, 6, 1), QStringLiteral("Lifts")});
            holder = std::make_unique<store::Table>();
            holder->setDatabaseName(databases);
            holder->setTableName(QStringLiteral("Schedule"));
            holder->setOpenMode(store::Table::OpenMode::Exclusive);
            holder->open();
            ++step;
            return false;
        case 4: // told once, tried again at every check, the file kept; then let go
            if (warnings.isEmpty() || ++heldCalls < 40)
                return false;
            EXPECT_EQ(warnings.size(), 1) << qPrintable(warnings.join(QLatin1Char('\n')));
            EXPECT_EQ(writes, 4);
            EXPECT_EQ(ics.events.size(), 1);
            holder.reset();
            ++step;
            return false;
        default: // written again with the row saved meanwhile
            if (writes < 5)
                return false;
            EXPECT_EQ(ics.events.size(), 2);
            EXPECT_TRUE(ics.complete);
            return true;
        }
    };
    calendar::watchCalendar(
        request(), 1, clock, script, [&](const QString&) { ++writes; },
        [&](const QString& line) { warnings << line; });
    EXPECT_EQ(step, 5);
    EXPECT_EQ(writes, 5);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().startsWith(QStringLiteral("Cannot read the schedule ")))
        << qPrintable(warnings.first());
}

TEST_F(CalendarTest, TheWatchEndsWhenItsFirstWriteFails) {
    ASSERT_TRUE(QFile::remove(scheduleFile(app)));
    int writes = 0;
    try {
        calendar::watchCalendar(
            request(), 1, clock, [] { return false; }, [&](const QString&) { ++writes; },
            [](const QString&) {});
        FAIL() << "the watch went on without a table";
    } catch (const calendar::CalendarError& e) {
        EXPECT_EQ(e.failure(), calendar::Failure::Table);
    }
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(QFile::exists(output()));
}

} // namespace
} // namespace korvex::test
