// Sharing between real processes: the helper holds a table while this process tries it.

#include "fixtures.h"
#include "helperprocess.h"

#include "store/errors.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace korvex::store;
using korvex::test::HelperProcess;
using korvex::test::ScheduleFolder;

namespace {

// Starts helper processes that open, lock, write or delete in the same table and checks what a
// handle in this process may still do. A helper prints a word once it has done its step, and
// reading that word is what puts the two processes in order; without it the test would race the
// helper. The tests cover open modes, the write lock and the wait for it, turns between two
// writers, and rows that another process deletes or changes around an edit.
struct SharingCase {
    const char* other; // how the helper holds the table
    Table::OpenMode mine;
    bool allowed;
};

class Sharing : public ScheduleFolder, public ::testing::WithParamInterface<SharingCase> {};

TEST_P(Sharing, BetweenProcesses) {
    HelperProcess other(
        {"open", QString::fromLatin1(GetParam().other), folder.path(), tables::Schedule});
    ASSERT_EQ(other.readLine(), "OPEN");
    Table t;
    if (GetParam().allowed) {
        openSchedule(t, tables::EventStart, GetParam().mine);
        EXPECT_TRUE(t.isOpen());
        return;
    }
    try {
        openSchedule(t, tables::EventStart, GetParam().mine);
        FAIL() << "opened";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::TableInUse);
        EXPECT_TRUE(e.message().contains("Schedule")) << e.what();
    }
    EXPECT_FALSE(t.isOpen());
}

// Exclusive tolerates no other holder, whichever side has it, while shared and read-only opens go
// together.
INSTANTIATE_TEST_SUITE_P(
    Modes, Sharing,
    ::testing::Values(SharingCase{"shared", Table::OpenMode::Exclusive, false},
                      SharingCase{"exclusive", Table::OpenMode::Shared, false},
                      SharingCase{"exclusive", Table::OpenMode::ReadOnly, false},
                      SharingCase{"readonly", Table::OpenMode::Exclusive, false},
                      SharingCase{"shared", Table::OpenMode::ReadOnly, true},
                      SharingCase{"readonly", Table::OpenMode::Shared, true},
                      SharingCase{"shared", Table::OpenMode::Shared, true}));

TEST_F(ScheduleFolder, ExclusiveInThisProcessShutsOutTheOther) {
    Table t;
    openSchedule(t, tables::EventStart, Table::OpenMode::Exclusive);
    HelperProcess other({"open", "shared", folder.path(), tables::Schedule});
    // The helper's refusal carries the error code, so it was turned away as in use and not for
    // some other reason.
    EXPECT_TRUE(other.readLine().startsWith(QStringLiteral("ERROR %1").arg(ErrorCode::TableInUse)))
        << other.lastLine().toStdString();
    t.close();
    // Once the exclusive handle is closed, nothing keeps the table from another process.
    HelperProcess again({"open", "shared", folder.path(), tables::Schedule});
    EXPECT_EQ(again.readLine(), "OPEN");
}

TEST_F(ScheduleFolder, RefusedWriteLockIsReportedAfterRetries) {
    // With -1 the helper keeps the lock until tell(), so no amount of retrying here can succeed.
    HelperProcess other({"lock", folder.path(), tables::Schedule, "-1"});
    ASSERT_EQ(other.readLine(), "LOCKED");
    Table t;
    openSchedule(t);
    t.append();
    t.setValue("Event", "Mine");
    try {
        t.post();
        FAIL() << "posted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::TableLocked);
    }
    EXPECT_EQ(t.state(), Table::State::Insert); // the row is still there to post again
    try {
        t.lockTable();
        FAIL() << "locked";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::TableLocked);
    }
    other.tell();
    ASSERT_EQ(other.readLine(), "UNLOCKED");
    // The same row is posted without typing it again; the count of 2 includes the row the helper
    // stored under its lock.
    t.post();
    t.refresh();
    EXPECT_EQ(t.recordCount(), 2);
}

TEST_F(ScheduleFolder, WriteLockHeldBrieflyIsWaitedFor) {
    HelperProcess other({"lock", folder.path(), tables::Schedule, "400"});
    ASSERT_EQ(other.readLine(), "LOCKED");
    Table t;
    openSchedule(t);
    addOccurrence(t, "Mine", QDate(2024, 1, 1)); // waits for the other's commit
    t.refresh();
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_TRUE(t.locate("Event", "Locked"));
}

// Two writers saving series back to back, with no pause in between: the one that waits gets
// the next turn, so both get on and neither is refused.
TEST_F(ScheduleFolder, WritersSavingBackToBackTakeTurns) {
    std::vector<std::unique_ptr<HelperProcess>> writers;
    for (const char* name : {"A", "B"}) {
        writers.push_back(std::make_unique<HelperProcess>(
            QStringList{"series", folder.path(), tables::Schedule, name, "2000"}));
        ASSERT_EQ(writers.back()->readLine(), "READY");
    }
    // Both have answered READY before either is told to go, so neither gets a head start from its
    // start-up time.
    for (auto& w : writers)
        w->tell();
    int total = 0;
    std::vector<int> saved;
    for (auto& w : writers) {
        // The answer has four words: the second is the number of series saved, the fourth the
        // number refused.
        const QStringList done = w->waitFor("SAVED").split(QLatin1Char(' '));
        ASSERT_EQ(done.size(), 4) << w->lastLine().toStdString();
        EXPECT_EQ(done[3], "0") << "refused series";
        saved.push_back(done[1].toInt());
        total += saved.back();
    }
    // Turns alternate: only the start and the end of the two runs differ.
    EXPECT_GE(std::min(saved[0], saved[1]), 3);
    // The slower writer must reach at least half of the faster: 10 against 20 passes, 10 against
    // 21 does not.
    EXPECT_GE(2 * std::min(saved[0], saved[1]), std::max(saved[0], saved[1]));
    Table t;
    openSchedule(t);
    // A saved series is 99 rows, so a count that matches shows that no series was stored in part.
    EXPECT_EQ(t.recordCount(), total * 99);
}

// A row that another process deletes or changes while this one edits it.
class RowOfAnother : public ScheduleFolder {
protected:
    void SetUp() override {
        ScheduleFolder::SetUp();
        openSchedule(t);
        addOccurrence(t, "Alarm", QDate(2024, 1, 1));
        addOccurrence(t, "Pumps", QDate(2024, 2, 1), 2);
        addOccurrence(t, "Vents", QDate(2024, 3, 1));
        // The tests start on Pumps, record 2, with one row on each side.
        ASSERT_TRUE(t.locate("Event", "Pumps"));
    }
    void otherDoes(const QStringList& args, const char* answer) {
        // A new process for each step; its answer means the other's change is done before the test
        // goes on.
        HelperProcess other(args);
        ASSERT_EQ(other.readLine(), answer);
    }
    // Every row as this process reads it afresh: event, duration, checklist.
    QStringList stored() {
        // A handle of its own has no cached rows or pending change of t to show instead of the
        // stored ones.
        Table fresh;
        openSchedule(fresh);
        QStringList out;
        for (fresh.first(); !fresh.eof(); fresh.next())
            out << QStringLiteral("%1 %2 %3")
                       .arg(fresh.text("Event"), fresh.text("Duration"), fresh.text("Checklist"));
        return out;
    }
    // Takes the step as a function so that post and remove are held to the same code and message.
    static void expectRowDeleted(const std::function<void()>& step) {
        try {
            step();
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), ErrorCode::RowDeleted);
            EXPECT_EQ(e.message(), "The row was deleted by another user (table 'Schedule')");
        }
    }
    Table t;
};

TEST_F(RowOfAnother, DeletedWhileEditedFailsToPostAndWritesNothing) {
    t.edit();
    t.setValue("Duration", 9);
    otherDoes({"delete", folder.path(), tables::Schedule, "Pumps"}, "DELETED");
    expectRowDeleted([&] { t.post(); });
    EXPECT_EQ(t.state(), Table::State::Browse); // the change has nowhere to go
    t.next();                                   // and does not stop the next move
    EXPECT_EQ(t.text("Event"), "Vents");
    EXPECT_EQ(stored(), QStringList({"Alarm 1 ", "Vents 1 "}));
}

TEST_F(RowOfAnother, DeletedBeforeTheEditKeepsTheValuesShown) {
    otherDoes({"delete", folder.path(), tables::Schedule, "Pumps"}, "DELETED");
    t.edit(); // the row shown is not read back as empty
    EXPECT_EQ(t.text("Event"), "Pumps");
    EXPECT_EQ(t.date("Start date"), QDate(2024, 2, 1));
    t.setValue("Checklist", "Pump list");
    expectRowDeleted([&] { t.post(); });
    // Deleting a row that is already gone is reported too, not passed over as done.
    expectRowDeleted([&] { t.remove(); });
    t.refresh();
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(stored(), QStringList({"Alarm 1 ", "Vents 1 "}));
}

TEST_F(RowOfAnother, ChangedWhileEditedKeepsTheOtherField) {
    t.edit();
    t.setValue("Duration", 9);
    otherDoes({"change", folder.path(), tables::Schedule, "Pumps", "Checklist", "Other list"},
              "CHANGED");
    // Only the field set here, Duration, is written, so the other process's Checklist is not
    // overwritten with the older value this handle had read.
    t.post();
    EXPECT_EQ(t.text("Checklist"), "Other list"); // the row as stored now
    EXPECT_EQ(stored(), QStringList({"Alarm 1 ", "Pumps 9 Other list", "Vents 1 "}));
}

} // namespace
