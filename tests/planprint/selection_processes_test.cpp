// The event selection window while another program instance changes Schedule: OK prints the
// occurrences the chosen lines showed, or says that one of them was deleted.
#include "dbwidgets/dbgrid.h"
#include "pathprograms.h"
#include "planprint/tfmhandelseval.h"
#include "printwindowfixture.h"
#include "testfolder.h"
#include "windowtest.h"

using namespace korvex;
using planprint::PrintRange;
using planprint::TfmHandelseval;

namespace {

// Drives the selection window directly, without the print dialog in front of it, while a second
// process edits the same Databases folder.
class SelectionProcesses : public test::PrintWindowFixture {
protected:
    void open() {
        // Stands in for the print dialog's answer with a fixed one, the whole of 2027. Occurrences
        // from other years can therefore be listed but not copied.
        selection = std::make_unique<TfmHandelseval>(doubles.services(), values, nullptr, [] {
            return planprint::PrintChoice{PrintRange::SelectedEvents, QDate(2027, 1, 1),
                                          QDate(2027, 12, 31)};
        });
        ASSERT_TRUE(test::showActive(*selection));
        // repaint() draws at once instead of waiting for the event loop, so the grid has shown its
        // lines before the other process changes the table.
        grid()->viewport()->repaint();
    }
    void TearDown() override {
        // The window was built from the fixture's services and values, so it must go before the
        // base class tears those down.
        selection.reset();
        PrintWindowFixture::TearDown();
    }
    dbwidgets::DbGrid* grid() const { return selection->grid(); }
    // The line showing event at start.
    int line(const QString& event, QDate start) const {
        // Column 1 holds the event and column 0 the start. The start is read through EditRole to
        // compare dates, not their display text. The result is -1 when no line matches, which a
        // test uses to show that a line is gone.
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            if (grid()->model()->index(r, 1).data().toString() == event &&
                grid()->model()->index(r, 0).data(Qt::EditRole).toDate() == start)
                return r;
        return -1;
    }
    void clickLine(int row, Qt::KeyboardModifiers modifiers = {}) {
        // visualRect gives viewport coordinates, so the click must be sent to the viewport and not
        // to the grid.
        const QRect r = grid()->visualRect(grid()->model()->index(row, 1));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers, r.center());
    }
    // The other instance: adds a series, or with "--delete" deletes one occurrence.
    int other(const QStringList& args) {
        // Waits for a separate process and returns its exit code; the tests go on only when it is
        // 0.
        return test::runProgram(test::buildPath(SCHEDULE_APPENDER), args);
    }
    int deleteOther(const QString& event, QDate start) {
        return other({"--delete", databases(), event, start.toString(Qt::ISODate)});
    }

    std::unique_ptr<TfmHandelseval> selection;
};

TEST_F(SelectionProcesses, OkPrintsTheOccurrencesTheChosenLinesShowed) {
    addRows("Pump", {QDate(2027, 1, 1), QDate(2027, 3, 1), QDate(2027, 6, 1)});
    addRows("Zed", {QDate(2027, 2, 15), QDate(2027, 3, 15), QDate(2027, 7, 15)});
    open();
    // Zed is clicked first and Pump added with Ctrl, the reverse of the order expected in the
    // working table.
    clickLine(line("Zed", QDate(2027, 3, 15)));
    clickLine(line("Pump", QDate(2027, 3, 1)), Qt::ControlModifier);
    // Rows added in front of the chosen ones (outside the dates) and deleted around them.
    ASSERT_EQ(other({databases(), "AAA", "3", "2006-01-01"}), 0);
    // Together with the added AAA rows this moves the chosen occurrences to other positions, so a
    // selection kept as line numbers would print the wrong ones.
    ASSERT_EQ(deleteOther("Pump", QDate(2027, 1, 1)), 0);
    ASSERT_EQ(deleteOther("Zed", QDate(2027, 7, 15)), 0);
    clickButton(*selection, "btnOk1");
    EXPECT_EQ(selection->result(), QDialog::Accepted);
    // Event order, not click order. Pump 2027-06-01 is also within the dates but was not chosen,
    // so it must not appear.
    EXPECT_EQ(workRows(), QStringList({"Pump 2027-03-01", "Zed 2027-03-15"}));
    EXPECT_EQ(doubles.dialogs.count(test::ScriptedDialogs::Kind::Error), 0);
}

TEST_F(SelectionProcesses, AChosenOccurrenceDeletedMeanwhileIsSaidAndNothingPrinted) {
    addRows("Pump", {QDate(2027, 1, 1), QDate(2027, 3, 1)});
    addRows("Zed", {QDate(2027, 3, 15)});
    open();
    clickLine(line("Pump", QDate(2027, 3, 1)));
    clickLine(line("Zed", QDate(2027, 3, 15)), Qt::ControlModifier);
    // One of the two chosen occurrences disappears while the window still shows it. Zed remains
    // valid, yet it must not be printed alone, so the working table is expected empty below.
    ASSERT_EQ(deleteOther("Pump", QDate(2027, 3, 1)), 0);
    clickButton(*selection, "btnOk1");
    EXPECT_EQ(doubles.dialogs.last(test::ScriptedDialogs::Kind::Error),
              "This occurrence was deleted by another user.");
    EXPECT_TRUE(selection->isVisible()) << "the window stays for another choice";
    EXPECT_TRUE(workRows().isEmpty());
    QCoreApplication::processEvents(); // the grid is read afresh
    // Three lines were listed and one was deleted, so two remain.
    EXPECT_EQ(grid()->model()->rowCount(), 2);
    EXPECT_EQ(line("Pump", QDate(2027, 3, 1)), -1);
}

} // namespace
