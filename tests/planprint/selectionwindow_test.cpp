// The event selection window on its real grid over Schedule.
#include "dbwidgets/dbgrid.h"
#include "planprint/tfmhandelseval.h"
#include "printwindowfixture.h"
#include "windowtest.h"

#include <QHeaderView>
#include <QLabel>

using namespace korvex;
using planprint::PrintChoice;
using planprint::PrintRange;
using planprint::TfmHandelseval;

namespace {

// Opens the selection window over the fixture's Schedule and works it with mouse clicks. What OK
// copied is then read back from ScheduleM with workRows().
class SelectionWindow : public test::PrintWindowFixture {
protected:
    // The default range is March 2005; dates outside it in the tests below are meant to be left
    // out.
    void open(QDate from = QDate(2005, 3, 1), QDate to = QDate(2005, 3, 31)) {
        choice = {PrintRange::SelectedEvents, from, to};
        // The window asks for the choice through this callback, which reads the member when
        // called. The fixture must therefore outlive the window.
        selection = std::make_unique<TfmHandelseval>(doubles.services(), values, nullptr,
                                                     [this] { return choice; });
        ASSERT_TRUE(test::showActive(*selection));
    }
    void TearDown() override {
        // Destroys the window while the services and values it was given still exist.
        selection.reset();
        PrintWindowFixture::TearDown();
    }

    dbwidgets::DbGrid* grid() const { return selection->grid(); }
    QString cell(int row, int column) const {
        return grid()->model()->index(row, column).data().toString();
    }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
        const QRect r = grid()->visualRect(grid()->model()->index(row, 1));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers, r.center());
    }
    // The selection model promises no order for its rows, so they are sorted to make comparisons
    // independent of how the rows were clicked.
    QList<int> selectedRows() const {
        QList<int> rows;
        for (const QModelIndex& i : grid()->selectionModel()->selectedRows())
            rows << i.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    void ok() { clickButton(*selection, "btnOk1"); }

    PrintChoice choice;
    std::unique_ptr<TfmHandelseval> selection;
};

TEST_F(SelectionWindow, ListsEveryOccurrenceInEventOrderWithNothingSelected) {
    // Added out of order, and with one start in 1999, outside the default range. The list must
    // still show it, since the range limits what OK copies and not what can be seen.
    addRows("Pumps", {QDate(2005, 3, 10), QDate(1999, 1, 5)});
    addRows("Alarms", {QDate(2005, 3, 12)});
    open();
    EXPECT_EQ(selection->windowTitle(), "Selection events");
    EXPECT_EQ(selection->findChild<QLabel*>("Label1")->text(),
              "Select multiple events by pressing Ctrl while clicking on the events");
    ASSERT_EQ(grid()->model()->columnCount(), 2);
    EXPECT_EQ(grid()->model()->headerData(0, Qt::Horizontal).toString(), "Start date");
    EXPECT_EQ(grid()->model()->headerData(1, Qt::Horizontal).toString(), "Event");
    EXPECT_GT(grid()->columnWidth(1), grid()->columnWidth(0)) << "Event is the wide column";
    ASSERT_EQ(grid()->model()->rowCount(), 3);
    EXPECT_EQ(QStringList({cell(0, 1), cell(1, 1), cell(2, 1)}),
              QStringList({"Alarms", "Pumps", "Pumps"}));
    // Row 1 is the 1999 occurrence although it was added after the 2005 one: within one event the
    // earlier start comes first.
    EXPECT_EQ(cell(1, 0), "1/5/99") << "short date, all dates shown";
    EXPECT_TRUE(selectedRows().isEmpty());
    EXPECT_EQ(grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    // These clicks give the picture a selection to show. It is cleared again so that the OK below
    // runs with nothing chosen.
    clickRow(0);
    clickRow(2, Qt::ControlModifier);
    screenshot(*selection, "event_selection");
    grid()->clearSelection();
    ok();
    EXPECT_EQ(selection->result(), QDialog::Accepted);
    EXPECT_TRUE(workRows().isEmpty()) << "OK with nothing selected copies nothing";
}

TEST_F(SelectionWindow, OccurrenceStartingOutsideTheRangeIsLeftOut) {
    // Both are picked, but 10 September lies after To, 31 March, so one row is expected.
    addRows("Pumps", {QDate(2005, 3, 10), QDate(2005, 9, 10)});
    open();
    clickRow(0, Qt::ControlModifier);
    clickRow(1, Qt::ControlModifier);
    EXPECT_EQ(selectedRows(), (QList<int>{0, 1}));
    ok();
    EXPECT_EQ(workRows(), QStringList{"Pumps 2005-03-10"});
}

// All four starts are inside March, so a row left over from the Ctrl clicks would be copied and
// seen; the range could not hide it.
TEST_F(SelectionWindow, PlainClickAfterThreeCtrlClicksLeavesItAlone) {
    addRows("Pumps", {QDate(2005, 3, 1), QDate(2005, 3, 2), QDate(2005, 3, 3), QDate(2005, 3, 4)});
    open();
    for (int row : {0, 1, 2})
        clickRow(row, Qt::ControlModifier);
    EXPECT_EQ(selectedRows(), (QList<int>{0, 1, 2}));
    clickRow(3);
    EXPECT_EQ(selectedRows(), QList<int>{3});
    ok();
    EXPECT_EQ(workRows(), QStringList{"Pumps 2005-03-04"});
}

TEST_F(SelectionWindow, NoOccurrenceIsCopiedTwice) {
    addRows("Pumps", {QDate(2005, 3, 1), QDate(2005, 3, 2), QDate(2005, 3, 3)});
    open();
    // The Shift click extends the selection from row 0 to row 2. Taking row 1 out and in again
    // then builds the same three rows from separate steps, which must not give a row twice or
    // change the order copied.
    clickRow(0);
    clickRow(2, Qt::ShiftModifier);
    clickRow(1, Qt::ControlModifier); // out
    clickRow(1, Qt::ControlModifier); // in again
    EXPECT_EQ(selectedRows(), (QList<int>{0, 1, 2}));
    ok();
    EXPECT_EQ(workRows(),
              (QStringList{"Pumps 2005-03-01", "Pumps 2005-03-02", "Pumps 2005-03-03"}));
}

// Every way out but OK copies nothing, whatever was selected.
class SelectionLeft : public SelectionWindow,
                      public ::testing::WithParamInterface<std::function<void(QDialog&)>> {};

TEST_P(SelectionLeft, CopiesNothing) {
    addRows("Pumps", {QDate(2005, 3, 1), QDate(2005, 3, 2)});
    open();
    // Both occurrences are in range, so OK would have copied two rows. The empty table at the end
    // is thus due to the way the window was left.
    clickRow(0, Qt::ControlModifier);
    clickRow(1, Qt::ControlModifier);
    // The parameter is the way out itself, a function that is handed the open window.
    GetParam()(*selection);
    EXPECT_FALSE(selection->isVisible());
    EXPECT_EQ(selection->result(), QDialog::Rejected);
    EXPECT_TRUE(workRows().isEmpty());
}

// The ways are the btnAvbryt1 button, closing the window and the Escape key. QDialog turns the
// last two into a rejection.
INSTANTIATE_TEST_SUITE_P(
    SelectionWindow, SelectionLeft,
    ::testing::Values([](QDialog& w) { w.findChild<QAbstractButton*>("btnAvbryt1")->click(); },
                      [](QDialog& w) { w.close(); },
                      [](QDialog& w) { QTest::keyClick(&w, Qt::Key_Escape); }));

} // namespace
