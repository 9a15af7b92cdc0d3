// A process killed in the middle of writing leaves tables that open, check out whole and
// hold every row whose post had returned.

#include "fixtures.h"
#include "helperprocess.h"
#include "integrity.h"

#include <QFile>

using namespace korvex::store;
using korvex::test::HelperProcess;
using korvex::test::integrityCheck;
using korvex::test::ScheduleFolder;

namespace {

TEST_F(ScheduleFolder, KilledDuringPostsKeepsEveryReturnedPost) {
    HelperProcess writer({"posts", folder.path(), tables::Schedule, "100000"});
    ASSERT_EQ(writer.readLine(), "OPEN");
    int returned = 0;
    // The second word of each line is the running count: "POSTED 150" gives 150 and ends the loop.
    // If the helper ends early, readLine returns an empty string and the assertion stops the test
    // instead of looping forever.
    while (returned < 150) {
        const QString line = writer.readLine();
        ASSERT_TRUE(line.startsWith("POSTED")) << line.toStdString();
        returned = line.section(' ', 1).toInt();
    }
    writer.kill();

    Table t;
    openSchedule(t, QString());
    EXPECT_EQ(integrityCheck(t.filePath()), "ok");
    ASSERT_GE(t.recordCount(), returned);
    // A post may have finished without its line having been read yet, so one extra row is allowed:
    // after a count of 150, both 150 and 151 rows pass.
    ASSERT_LE(t.recordCount(), returned + 1);
    int expected = 1;
    // Durations must run 1, 2, 3 without a gap, which shows that no returned row was lost or
    // doubled, beyond the count being right.
    for (t.first(); !t.eof(); t.next())
        EXPECT_EQ(t.integer("Duration"), expected++);
    addOccurrence(t, "After", QDate(2024, 1, 1)); // and takes new rows
}

// The next open of any table in the folder clears journals no program uses: one that a live
// writer holds stays, one that a killed writer left is rolled back into its table and goes.
TEST_F(ScheduleFolder, AKilledWritersJournalIsRolledBackALiveWritersStays) {
    const QString journal = folder.path() + "/Schedule.DAT-journal";
    createTableIfMissing(folder.path(), "Other", layouts::schedule());
    // The handle lives only inside the call, so each call is a fresh open. It opens Other, not
    // Schedule, because the clean-up covers the folder and not just the table being opened.
    const auto openOther = [&] {
        Table other;
        other.setDatabaseName(folder.path());
        other.setTableName("Other");
        other.open();
    };
    HelperProcess writer({"lock", folder.path(), tables::Schedule, "-1"});
    ASSERT_EQ(writer.readLine(), "LOCKED");
    // Asserted, because without a journal on disk the checks below would prove nothing.
    ASSERT_TRUE(QFile::exists(journal));
    openOther();
    EXPECT_TRUE(QFile::exists(journal)) << "the journal of a live writer was removed";
    writer.kill();
    // The kill by itself leaves the journal in place; it is the next open that removes it.
    ASSERT_TRUE(QFile::exists(journal));
    openOther();
    EXPECT_FALSE(QFile::exists(journal));
    Table t;
    openSchedule(t, QString());
    EXPECT_EQ(integrityCheck(t.filePath()), "ok");
    EXPECT_EQ(t.recordCount(), 0); // the unfinished row is gone
}

TEST_F(ScheduleFolder, KilledDuringLockedCopyLeavesTargetEmpty) {
    {
        // The handle goes out of scope before the helper starts, so this process has no part in
        // the copy.
        Table source;
        openSchedule(source, QString());
        source.lockTable();
        for (int i = 0; i < 3000; ++i)
            addOccurrence(source, QStringLiteral("Row %1").arg(i), QDate(2024, 1, 1), i);
        source.unlockTable();
    }
    createTableIfMissing(folder.path(), "Copy", layouts::schedule());
    HelperProcess copier({"copy", folder.path(), tables::Schedule, "Copy"});
    // The kill has to fall in the middle, at a reported 1000 with 3000 rows in the source. Should
    // the copy finish first, its "COPIED" line does not start with "COPYING" and the test fails
    // rather than passing by accident.
    for (;;) {
        const QString line = copier.readLine();
        ASSERT_TRUE(line.startsWith("COPYING")) << line.toStdString();
        if (line.section(' ', 1).toInt() >= 1000)
            break;
    }
    copier.kill();

    Table copy;
    copy.setDatabaseName(folder.path());
    copy.setTableName("copy");
    copy.open();
    // The copy counts as a whole or not at all: the progress already reported must not show up as
    // a partly filled table.
    EXPECT_EQ(copy.recordCount(), 0);
    EXPECT_EQ(integrityCheck(copy.filePath()), "ok");
    Table source;
    openSchedule(source);
    EXPECT_EQ(source.recordCount(), 3000);
}

TEST_F(ScheduleFolder, FinishedLockedCopyIsWhole) {
    {
        Table source;
        openSchedule(source);
        for (int i = 0; i < 20; ++i)
            addOccurrence(source, "Row", QDate(2024, 1, 1).addDays(i), i);
    }
    createTableIfMissing(folder.path(), "Copy", layouts::schedule());
    HelperProcess copier({"copy", folder.path(), tables::Schedule, "Copy"});
    EXPECT_EQ(copier.waitFor("COPIED"), "COPIED");
    // Killing right after "COPIED" means the rows must already be in the file when that line is
    // printed, with no help from an orderly exit.
    copier.kill();
    Table copy;
    copy.setDatabaseName(folder.path());
    copy.setTableName("Copy");
    copy.open();
    EXPECT_EQ(copy.recordCount(), 20);
}

} // namespace
