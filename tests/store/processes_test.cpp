// Sharing between real processes: the helper holds a table while this process tries it.

#include "fixtures.h"
#include "helperprocess.h"

#include "store/errors.h"

using namespace korvex::store;
using korvex::test::HelperProcess;
using korvex::test::ScheduleFolder;

namespace {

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
    EXPECT_TRUE(other.readLine().startsWith(QStringLiteral("ERROR %1").arg(ErrorCode::TableInUse)))
        << other.lastLine().toStdString();
    t.close();
    HelperProcess again({"open", "shared", folder.path(), tables::Schedule});
    EXPECT_EQ(again.readLine(), "OPEN");
}

TEST_F(ScheduleFolder, RefusedWriteLockIsReportedAfterRetries) {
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

} // namespace
