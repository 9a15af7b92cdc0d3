// The rows of a table handle as a report walks them.
#include "reportsupport.h"

#include "report/tablerows.h"
#include "store/table.h"
#include "testfolder.h"

#include <gtest/gtest.h>

using namespace korvex;

namespace {

// Gives each test an open handle on a fresh checklist of three pumps, whose record numbers 1 to 3
// follow the order of the list.
class TableRows : public ::testing::Test {
protected:
    void SetUp() override {
        const QString path = test::makeChecklist(
            folder.path(), "Pumps", {{"Pump A", "a"}, {"Pump B", "b"}, {"Pump C", "c"}});
        table.setTableName(path);
        table.setIndexName("Pumps");
        table.open();
    }
    // The count is compared after begin and before the first next. disabledMeanwhile keeps what
    // the last row saw and is left alone when there are no rows.
    QStringList walk(report::RowSource& rows, bool* disabledMeanwhile = nullptr) {
        QStringList objects;
        rows.begin();
        EXPECT_EQ(rows.count(), table.recordCount());
        for (; !rows.atEnd(); rows.next()) {
            objects << rows.value("Object").toString();
            if (disabledMeanwhile)
                *disabledMeanwhile = table.controlsDisabled();
        }
        rows.end();
        return objects;
    }
    // Declared before the table so that it is destroyed after it, as the table's file lies in this
    // folder.
    test::TestFolder folder;
    store::Table table;
};

// Starts on Pump B, so the test shows both that the walk begins at the first row and that it
// returns to record 2.
TEST_F(TableRows, WalkInTheHandlesOrderWithControlsOffAndStandOnTheRowAgain) {
    table.setRecNo(2);
    const auto rows = report::tableRows(table);
    bool disabled = false;
    EXPECT_EQ(walk(*rows, &disabled), QStringList({"Pump A", "Pump B", "Pump C"}));
    EXPECT_TRUE(disabled);
    EXPECT_FALSE(table.controlsDisabled());
    EXPECT_EQ(table.recNo(), 2);
}

TEST_F(TableRows, PendingEditIsStoredBeforeTheWalk) {
    table.setRecNo(3);
    table.edit();
    table.setValue("Object", "Pump Z");
    // Nothing here calls post, so "Pump Z" can only come from the walk storing the edit. The
    // temporary row source lives until the whole statement ends.
    EXPECT_EQ(walk(*report::tableRows(table)), QStringList({"Pump A", "Pump B", "Pump Z"}));
    EXPECT_EQ(table.state(), store::Table::State::Browse);
}

// Takes the steps directly, as walk would also ask the closed handle for its record count.
TEST_F(TableRows, ClosedHandleHasNoRows) {
    table.close();
    const auto rows = report::tableRows(table);
    rows->begin();
    EXPECT_TRUE(rows->atEnd());
    EXPECT_EQ(rows->count(), 0);
    rows->end();
    EXPECT_FALSE(table.controlsDisabled());
}

} // namespace
