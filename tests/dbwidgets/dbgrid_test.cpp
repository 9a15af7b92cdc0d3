/*
 * Checks a grid bound to a store table through a DataSource, both as a Qt item model and as a
 * second view of the table's current row. Moves go both ways: selecting in the grid moves the
 * table, and moving the table changes the grid's current index. Rows reach the model only once
 * they are posted.
 */
#include "dbwidgetsfixture.h"

#include "dbwidgets/datasource.h"
#include "dbwidgets/dbgrid.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QTest>

using namespace korvex;
using korvex::dbwidgets::DbGrid;

namespace {

class DbGridTest : public test::DbWidgetsFixture {
protected:
    void SetUp() override {
        DbWidgetsFixture::SetUp();
        model = new dbwidgets::DataSource(&table, &grid);
        grid.setDataSource(model, {"Day", "Name"});
        grid.resize(400, 200);
        grid.show();
    }
    // The table is a member of the base class, so it outlives the grid that shows it.
    DbGrid grid;
    store::TableModel* model = nullptr;
};

TEST_F(DbGridTest, ShowsTheChosenFieldsInOrderReadOnly) {
    QAbstractItemModelTester tester(model);
    ASSERT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Day");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Name");
    // Letter case is ignored, and the answer counts the chosen fields, not the table's: "Count"
    // exists in the table but was not chosen, hence -1.
    EXPECT_EQ(grid.columnOf("name"), 1);
    EXPECT_EQ(grid.columnOf("Count"), -1);
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid.focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(1, 1).data().toString(), "Beta");
}

TEST_F(DbGridTest, GridRowAndTableRowFollowEachOther) {
    grid.selectRow(1);
    EXPECT_EQ(table.text("Name"), "Beta");
    table.first();
    EXPECT_EQ(grid.currentIndex().row(), 0);
    const QRect cell = grid.visualRect(model->index(1, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(table.text("Name"), "Beta");
}

TEST_F(DbGridTest, NewRowsShowAfterTheyAreStored) {
    addRow("Charlie", 1, QDate(2006, 1, 1));
    EXPECT_EQ(model->rowCount(), 3);
}

TEST_F(DbGridTest, ARowBeingEnteredDoesNotShowOverAStoredOne) {
    QAbstractItemModelTester tester(model);
    grid.selectRow(1);
    // The table now stands on an unstored row, while row 1 of the model must still read Beta from
    // storage.
    table.append();
    table.setValue("Name", "Charlie");
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(1, 1).data().toString(), "Beta");
    EXPECT_EQ(model->index(1, 0).data(Qt::EditRole).toDate(), QDate(2006, 4, 1));
    table.post();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(2, 1).data().toString(), "Charlie");
}

} // namespace
