// The table model over a handle, checked by Qt's model tester while the table changes.

#include "fixtures.h"

#include "store/tablemodel.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QItemSelectionModel>

using namespace korvex::store;
using korvex::test::ScheduleFolder;

namespace {

// Checks that a TableModel and the Table it wraps stay in agreement in both directions: rows,
// headings, pending edits and the current row. The fixture opens the schedule with two rows and
// sets Qt's tester on the model, so a change of the table that the model announces wrongly aborts
// the run. Some tests move the table and read the model, others move a selection or edit through
// the model and read the table. A second handle on the same table plays another user where locks
// or foreign changes matter.
class Model : public ScheduleFolder {
protected:
    void SetUp() override {
        ScheduleFolder::SetUp();
        openSchedule(table);
        // Pumps goes in first, yet the index orders by event, so Alarm is row 0 and Pumps row 1 in
        // the tests below.
        addOccurrence(table, "Pumps", QDate(2024, 3, 1), 2);
        addOccurrence(table, "Alarm", QDate(2024, 5, 1), 3);
        // An empty title makes the heading fall back to the field name as spelled here.
        model.setColumns({{"Event", "Event name"}, {"start date", ""}, {"Duration", ""}});
    }
    // Declared before the model, which takes its address, and the model before the tester, so they
    // are destroyed in the reverse order.
    Table table;
    TableModel model{&table};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(Model, ShowsRowsInTableOrder) {
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Event name");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "start date");
    EXPECT_EQ(model.index(0, 0).data().toString(), "Alarm");
    EXPECT_EQ(model.index(1, 1).data(Qt::EditRole).toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(model.index(1, 2).data().toInt(), 2);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 0), "No"));
}

TEST_F(Model, FollowsChangesOfTheTable) {
    addOccurrence(table, "Boiler", QDate(2024, 1, 1));
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(1, 0).data().toString(), "Boiler");
    table.setIndexName(QString());
    EXPECT_EQ(model.index(2, 0).data().toString(), "Boiler");
    // Storage order now puts Pumps first, so Pumps is removed and Alarm becomes row 0.
    table.first();
    table.remove();
    EXPECT_EQ(model.rowCount(), 2);
    table.first();
    table.edit();
    table.setValue("Event", "Changed");
    EXPECT_EQ(model.index(0, 0).data().toString(), "Changed"); // the pending change shows
    table.cancel();
    EXPECT_EQ(model.index(0, 0).data().toString(), "Alarm");
    table.close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(Model, KeepsCursorAndCurrentRowInStep) {
    QItemSelectionModel selection(&model);
    model.followSelection(&selection);
    selection.setCurrentIndex(model.index(1, 0), QItemSelectionModel::ClearAndSelect);
    // Record numbers count from 1 and model rows from 0.
    EXPECT_EQ(table.recNo(), 2);
    table.first();
    EXPECT_EQ(selection.currentIndex().row(), 0);
    EXPECT_EQ(model.currentRow(), 0);
}

TEST_F(Model, AFailedMoveOfTheViewIsReportedNotThrown) {
    QItemSelectionModel selection(&model);
    model.followSelection(&selection);
    QStringList failures;
    QObject::connect(&model, &TableModel::failed,
                     [&](const QString& message) { failures.append(message); });
    table.first();
    table.edit();
    table.setValue("Duration", 7);
    Table other; // holds the write lock, so the pending change cannot be posted
    openSchedule(other);
    other.lockTable();
    // Leaving the edited row posts it, which fails on the lock; the error has to end inside the
    // model, since Qt does not support exceptions passing through signals.
    EXPECT_NO_THROW(
        selection.setCurrentIndex(model.index(1, 0), QItemSelectionModel::ClearAndSelect));
    other.unlockTable();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_FALSE(failures.first().isEmpty());
}

TEST_F(Model, EditableModelPostsOnMove) {
    model.setEditable(true);
    ASSERT_TRUE(model.setData(model.index(1, 2), 9));
    EXPECT_EQ(table.state(), Table::State::Edit);
    // Moving off the row posts the 9 that setData left pending.
    table.first();
    EXPECT_EQ(model.index(1, 2).data().toInt(), 9);
}

// Another instance (here another handle: its own connection) changes the table while the
// lines are on the screen: a line still reaches the row it showed.
TEST_F(Model, ALineReachesTheRowItShowedWhateverOthersChanged) {
    QStringList failures;
    QObject::connect(&model, &TableModel::failed,
                     [&](const QString& message) { failures.append(message); });
    model.setRowGoneText("gone");
    addOccurrence(table, "Zed", QDate(2024, 7, 1));
    const auto show = [&] { // what painting the grid reads
        QStringList lines;
        for (int r = 0; r < model.rowCount(); ++r)
            lines << model.index(r, 0).data().toString();
        return lines;
    };
    ASSERT_EQ(show(), QStringList({"Alarm", "Pumps", "Zed"}));
    Table other;
    openSchedule(other);
    EXPECT_FALSE(table.changedElsewhere());
    addOccurrence(other, "Aaa", QDate(2006, 1, 1));
    addOccurrence(other, "Aab", QDate(2006, 1, 1));
    EXPECT_TRUE(table.changedElsewhere());
    for (const auto& [line, event] : {std::pair{2, "Zed"}, {0, "Alarm"}, {1, "Pumps"}}) {
        EXPECT_TRUE(model.goToShownRow(line));
        EXPECT_EQ(table.text("Event"), event);
    }
    // Rows deleted around the shown ones, and one of them.
    ASSERT_TRUE(other.locate("Event", "Alarm"));
    other.remove();
    ASSERT_TRUE(other.locate("Event", "Aaa"));
    other.remove();
    // The stored order is now Aab, Pumps, Zed.
    EXPECT_TRUE(model.goToShownRow(2));
    EXPECT_EQ(table.text("Event"), "Zed");
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_FALSE(model.goToShownRow(0)); // Alarm is gone
    EXPECT_EQ(failures, QStringList({"gone"}));
    EXPECT_EQ(table.text("Event"), "Zed"); // nothing else was made current
    QCoreApplication::processEvents();     // the grid is read afresh
    EXPECT_EQ(show(), QStringList({"Aab", "Pumps", "Zed"}));
    EXPECT_FALSE(table.changedElsewhere());
}

TEST_F(Model, RefreshesOnlyWhenAnotherHandleChangedTheTable) {
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    addOccurrence(table, "Own", QDate(2024, 8, 1)); // this handle's own change
    // Counted after the own change, because that may reset the model itself.
    const int before = resets;
    model.refreshIfChanged();
    EXPECT_EQ(resets, before);
    Table other;
    openSchedule(other);
    addOccurrence(other, "Other", QDate(2024, 8, 1));
    model.refreshIfChanged();
    EXPECT_GT(resets, before);
    EXPECT_EQ(model.rowCount(), 4);
}

} // namespace
