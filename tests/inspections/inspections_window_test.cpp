// The "Inspections" window and the record window on the offscreen platform, with real keys and
// clicks and the scripted dialogs.
#include "doubles.h"
#include "inspectionfixture.h"
#include "inspections/recordfields.h"
#include "inspections/recordhold.h"
#include "inspections/recordwindow.h"
#include "inspections/tfminspections.h"
#include "inspections/usersettings.h"
#include "modalscript.h"
#include "platform/appvalues.h"
#include "windowtest.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace korvex;
using namespace korvex::inspections;
using Kind = test::ScriptedDialogs::Kind;

namespace {

// Runs the windows against scripted doubles and checks the outcome through the fixture's own book
// and schedule. One unfinished occurrence, begun four days before the fixed day, is there from the
// start. A modal window keeps the click or key that opened it from returning, so its ModalScript
// handler and the queued confirm answers must be in place before that click. The handler must also
// close its window, or the test does not go on.
class InspectionsWindow : public test::InspectionFixture {
protected:
    void SetUp() override {
        // Comes first because addOccurrence needs the open schedule table and folder.path() is
        // used together with the folders made there.
        InspectionFixture::SetUp();
        values.folders = platform::Folders::fromApplicationFolder(folder.path());
        // The doubles carry a clock of their own beside the fixture's. Both stand on the same day,
        // so dates set by a window and by the book agree.
        doubles.clock.set(QDate(2027, 3, 5));
        settings = folder.file("user/korvex.conf");
        occurrence = addOccurrence("Fire doors", QDate(2027, 3, 1));
    }

    // The record window over a begun record, shown as a user sees it.
    std::unique_ptr<RecordWindow> recordWindow(bool readOnly = false) {
        // The inspector is already filled in here, unlike in a record opened from the list window.
        // The window shares book() with the test, so what it stores can be read back there.
        auto rec = begun(occurrence);
        auto w = std::make_unique<RecordWindow>(services, book(), rec, readOnly, settings);
        EXPECT_TRUE(test::showActive(*w));
        return w;
    }

    // Clicks the middle of a cell of a grid.
    static void clickCell(QTableWidget& grid, int row, int column) {
        // visualRect gives viewport coordinates, so the click has to go to the viewport and not to
        // the grid itself.
        const QRect r = grid.visualRect(grid.model()->index(row, column));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, r.center());
    }

    // The result texts from the top row down. The name is also that of the results namespace, but
    // a name before :: is looked up among namespaces and types only, so results::OK still works in
    // the tests.
    static QStringList results(const QTableWidget& grid) {
        QStringList list;
        for (int r = 0; r < grid.rowCount(); ++r)
            list << grid.item(r, RecordWindow::ResultColumn)->text();
        return list;
    }

    test::Doubles doubles;
    // Built from doubles, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    platform::Services services = doubles.services();
    platform::AppValues values;
    QString settings;
    qint64 occurrence = 0;
};

// One letter sets a result in the Result column, while the same letter is plain text in the Note
// column.
TEST_F(InspectionsWindow, ResultKeysInTheResultColumnAndTypingElsewhere) {
    auto w = recordWindow();
    auto* grid = test::child<QTableWidget>(*w, "grItems");
    grid->setFocus();
    grid->setCurrentCell(0, RecordWindow::ResultColumn);
    // A result key does not move the current cell. If O also went down a row, the D after Key_Down
    // would land in row 2 and row 1 would stay empty.
    QTest::keyClick(grid, Qt::Key_O);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_D);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_N);
    EXPECT_EQ(results(*grid), (QStringList{"OK", "Defect", "N/A"}));
    // The current cell is still row 2, so Space clears its N/A and the other two results stay.
    QTest::keyClick(grid, Qt::Key_Space);
    QTest::keyClick(grid, Qt::Key_X); // no result key: nothing
    EXPECT_EQ(results(*grid), (QStringList{"OK", "Defect", ""}));

    // Row 2 was just cleared, so the cycle starts from the empty result and the second click
    // reaches Defect.
    clickCell(*grid, 2, RecordWindow::ResultColumn);
    clickCell(*grid, 2, RecordWindow::ResultColumn);
    EXPECT_EQ(grid->item(2, RecordWindow::ResultColumn)->text(), "Defect") << "a click cycles";

    // In the Note column the keys type, O and D too.
    grid->setCurrentCell(1, RecordWindow::NoteColumn);
    // The key both opens the editor and types its letter, a lower case d, so only "oor drags" is
    // left to type. Those keys go to the focus widget, which is now the editor and no longer the
    // grid.
    QTest::keyClick(grid, Qt::Key_D);
    ASSERT_NE(QApplication::focusWidget(), grid) << "the key opened the cell";
    QTest::keyClicks(QApplication::focusWidget(), "oor drags");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The editor may hand over its text only once events are processed, so the test waits for it
    // instead of reading the cell at once.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return grid->item(1, RecordWindow::NoteColumn)->text() == "door drags"; }));
    EXPECT_EQ(w->record().findings[1].note, "door drags");
    // Row 1 keeps the Defect set earlier. Had the letters counted as result keys, the o's in the
    // note would have turned it into OK.
    EXPECT_EQ(w->record().findings[1].result, "Defect");
}

// Finishing with results missing is allowed, but only after a yes. The test answers no first and
// then yes in the same window.
TEST_F(InspectionsWindow, FinishAsksAboutItemsWithoutResultAndTheOccurrenceTurnsFinished) {
    auto w = recordWindow();
    auto* grid = test::child<QTableWidget>(*w, "grItems");
    grid->setFocus();
    grid->setCurrentCell(0, RecordWindow::ResultColumn);
    // Only the first of the three items gets a result, which gives the 2 in the question below.
    QTest::keyClick(grid, Qt::Key_O);

    // Queued before the click, because the question is asked and answered while the click is being
    // handled.
    doubles.dialogs.confirmAnswers.enqueue(false);
    QTest::mouseClick(test::child<QPushButton>(*w, "btFinish"), Qt::LeftButton);
    EXPECT_EQ(doubles.dialogs.last(Kind::Confirm), "2 items have no result. Finish anyway?");
    EXPECT_FALSE(book().recordOf(occurrence)) << "No leaves it unfinished and unstored";
    EXPECT_FALSE(finishedOf(occurrence).isValid());

    doubles.dialogs.confirmAnswers.enqueue(true);
    QTest::mouseClick(test::child<QPushButton>(*w, "btFinish"), Qt::LeftButton);
    const auto stored = book().recordOf(occurrence);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->state, states::Finished);
    EXPECT_EQ(stored->inspector, "Anna Berg");
    // The occurrence gets the fixed day, 5 March, and not its start date, 1 March.
    EXPECT_EQ(finishedOf(occurrence), QDate(2027, 3, 5));
    EXPECT_FALSE(test::child<QPushButton>(*w, "btFinish")->isEnabled()) << "read only now";
    // The name went into the settings file as well, from where it can be read back for later
    // records.
    EXPECT_EQ(rememberedInspector(settings), "Anna Berg");
}

// The name has to be deleted first, since begun fills it in. The refusal must leave nothing
// stored, not even a draft.
TEST_F(InspectionsWindow, FinishWithoutAnInspectorIsRefused) {
    auto w = recordWindow();
    auto* inspector = test::child<QLineEdit>(*w, "edInspector");
    inspector->selectAll();
    QTest::keyClick(inspector, Qt::Key_Delete);
    QTest::mouseClick(test::child<QPushButton>(*w, "btFinish"), Qt::LeftButton);
    EXPECT_EQ(doubles.dialogs.last(Kind::Error), "Type the inspector's name first.");
    EXPECT_FALSE(book().recordOf(occurrence));
}

// Closing stores by itself: no save button is pressed, and the record was not in the tables
// before.
TEST_F(InspectionsWindow, EscapeKeepsWhatWasTypedAsADraft) {
    auto w = recordWindow();
    auto* remarks = test::child<QPlainTextEdit>(*w, "edRemarks");
    remarks->setFocus();
    QTest::keyClicks(remarks, "Corridor blocked");
    // Sent to the window and not to the remarks field, although that field has the focus.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    const auto stored = book().recordOf(occurrence);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->state, states::Draft);
    EXPECT_EQ(stored->remarks, "Corridor blocked");
}

// A record that cannot be stored says why; the user stays with the typing or leaves without it.
TEST_F(InspectionsWindow, ClosingWhenTheRecordCannotBeStoredAsksToStayOrLeave) {
    auto w = recordWindow();
    auto* remarks = test::child<QPlainTextEdit>(*w, "edRemarks");
    remarks->setFocus();
    QTest::keyClicks(remarks, "Corridor blocked");
    QFile findings(databases + "/Findings.DAT");
    // Kept so that the second attempt can store again.
    const auto rights = findings.permissions();
    // Without write permission on the findings table the record cannot be stored, which is the
    // failure this test needs.
    ASSERT_TRUE(findings.setPermissions(QFile::ReadOwner | QFile::ReadGroup));

    doubles.dialogs.confirmAnswers.enqueue(false);
    QTest::keyClick(w.get(), Qt::Key_Escape);
    // Two dialogs come from one Escape: first the error with its reason, then the question whether
    // to leave.
    EXPECT_FALSE(doubles.dialogs.last(Kind::Error).isEmpty());
    EXPECT_EQ(doubles.dialogs.last(Kind::Confirm),
              "What was typed in this record could not be stored. Close without it?");
    EXPECT_TRUE(w->isVisible()) << "No stays";
    EXPECT_EQ(remarks->toPlainText(), "Corridor blocked");

    // With the rights back, the second Escape stores the text still in the window. It needs no
    // queued answer because nothing fails.
    findings.setPermissions(rights);
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    ASSERT_TRUE(book().recordOf(occurrence));
    EXPECT_EQ(book().recordOf(occurrence)->remarks, "Corridor blocked");
}

// Saving first puts a draft in the tables, so that the checks below can tell a kept draft from a
// removed one.
TEST_F(InspectionsWindow, DiscardDraftAsksFirst) {
    auto w = recordWindow();
    QTest::mouseClick(test::child<QPushButton>(*w, "btSaveDraft"), Qt::LeftButton);
    ASSERT_TRUE(book().recordOf(occurrence));
    doubles.dialogs.confirmAnswers.enqueue(false);
    QTest::mouseClick(test::child<QPushButton>(*w, "btDiscardDraft"), Qt::LeftButton);
    EXPECT_EQ(doubles.dialogs.last(Kind::Confirm),
              "Discard this draft? What was recorded in it is removed.");
    EXPECT_TRUE(book().recordOf(occurrence));
    // After a yes the record is gone and the window closes with it, without storing the draft
    // again.
    doubles.dialogs.confirmAnswers.enqueue(true);
    QTest::mouseClick(test::child<QPushButton>(*w, "btDiscardDraft"), Qt::LeftButton);
    EXPECT_FALSE(book().recordOf(occurrence));
    EXPECT_FALSE(w->isVisible());
}

// Follows one occurrence through the list: due, recorded, gone from the default choice and found
// again under Finished.
TEST_F(InspectionsWindow, RecordFromTheListThenTheListShowsItFinished) {
    TfmInspections window(services, values, settings);
    ASSERT_TRUE(test::showActive(window));
    auto* grid = test::child<QTableWidget>(window, "grOccurrences");
    ASSERT_EQ(grid->rowCount(), 1);
    // It started on 1 March and lasts one week, so 5 March falls within it.
    EXPECT_EQ(grid->item(0, 3)->text(), "Begun");

    test::ModalScript script;
    script.on("TfmInspectionRecord", [&](QWidget& w) {
        auto* items = test::child<QTableWidget>(w, "grItems");
        auto* inspector = test::child<QLineEdit>(w, "edInspector");
        // This record comes from the list and not from begun, and the new settings file remembers
        // no name, so the inspector must be typed.
        inspector->setFocus();
        QTest::keyClicks(inspector, "Anna Berg");
        items->setFocus();
        items->setCurrentCell(0, RecordWindow::ResultColumn);
        // Gives OK, OK and Defect in rows 0 to 2. The last one is the single open defect counted
        // at the end.
        for (int k : {Qt::Key_O, Qt::Key_Down, Qt::Key_O, Qt::Key_Down, Qt::Key_D})
            QTest::keyClick(items, Qt::Key(k));
        QTest::mouseClick(test::child<QPushButton>(w, "btFinish"), Qt::LeftButton);
        // Finish leaves the record window open, so it has to be closed for the click on btRecord
        // to return.
        QTest::mouseClick(test::child<QPushButton>(w, "btClose"), Qt::LeftButton);
    });
    grid->setFocus();
    clickCell(*grid, 0, 0);
    QTest::mouseClick(test::child<QPushButton>(window, "btRecord"), Qt::LeftButton);
    EXPECT_EQ(doubles.dialogs.count(Kind::Confirm), 0) << "every item has its result";
    EXPECT_EQ(finishedOf(occurrence), QDate(2027, 3, 5));
    // The list reloads when the record window closes. Its default choice leaves out finished
    // occurrences, so the row appears again only under another choice.
    EXPECT_EQ(grid->rowCount(), 0) << "no longer due";
    test::child<QComboBox>(window, "cbChoice")->setCurrentText("Finished");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 3)->text(), "Finished");
    EXPECT_EQ(grid->item(0, 4)->text(), "Finished");
    EXPECT_EQ(book().openDefects().size(), 1);
}

// The record still opens when somebody else holds it, after a message that names the holder, but
// it cannot be finished.
TEST_F(InspectionsWindow, ARecordAnotherUserHoldsIsShownReadOnlyWithWhoHasIt) {
    InspectionRecord draft = begun(occurrence);
    book().saveDraft(draft);
    // A second RecordHold in the same process counts as another user. It must live until the end
    // of the test, since the hold has to be in force when the window tries to take it.
    RecordHold other;
    ASSERT_EQ(other.take(databases, occurrence, "Anna Berg"), RecordHold::Outcome::Held);

    TfmInspections window(services, values, settings);
    ASSERT_TRUE(test::showActive(window));
    bool readOnly = false;
    test::ModalScript script;
    script.on("TfmInspectionRecord", [&](QWidget& w) {
        readOnly = !test::child<QPushButton>(w, "btFinish")->isEnabled();
        QTest::mouseClick(test::child<QPushButton>(w, "btClose"), Qt::LeftButton);
    });
    auto* grid = test::child<QTableWidget>(window, "grOccurrences");
    grid->setFocus();
    grid->setCurrentCell(0, 0);
    // Return on a row opens its record, as btRecord does. The handler has run by the time this
    // call returns, so readOnly is set for the check below.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(doubles.dialogs.last(Kind::Information),
              "The inspection record of this occurrence is open for Anna Berg.");
    EXPECT_TRUE(readOnly);
}

// Two occurrences share the event name, and the history brings their records together whichever of
// them is selected.
TEST_F(InspectionsWindow, HistoryListsTheEventsRecordsNewestFirstAndOpensOneReadOnly) {
    InspectionRecord old = begun(addOccurrence("Fire doors", QDate(2026, 3, 1)));
    // Set by hand to give the older record its own date. The recent one keeps the fixed day, as
    // the expected history shows.
    old.done = QDate(2026, 3, 2);
    old.findings[0].result = results::Defect;
    book().finish(old);
    InspectionRecord recent = begun(occurrence);
    recent.findings[0].result = results::OK;
    book().finish(recent);
    TfmInspections window(services, values, settings);
    ASSERT_TRUE(test::showActive(window));
    // Both occurrences are finished, so the default choice would show no row to select.
    test::child<QComboBox>(window, "cbChoice")->setCurrentText("All");

    QStringList history;
    bool readOnly = false;
    QString inspector;
    test::ModalScript script;
    script.on("TfmInspectionHistory", [&](QWidget& w) {
        auto* grid = test::child<QTableWidget>(w, "grHistory");
        for (int r = 0; r < grid->rowCount(); ++r)
            history << grid->item(r, 0)->text() + " " + grid->item(r, 4)->text() + " " +
                           grid->item(r, 6)->text();
        grid->setFocus();
        // Row 1 is the older record, as the newest comes first. Return opens it on top of the
        // history, so the record handler below runs inside this key press, and only then does the
        // history get closed.
        grid->setCurrentCell(1, 0);
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::mouseClick(test::child<QPushButton>(w, "btClose"), Qt::LeftButton);
    });
    script.on("TfmInspectionRecord", [&](QWidget& w) {
        readOnly = !test::child<QPushButton>(w, "btFinish")->isEnabled();
        inspector = test::child<QLineEdit>(w, "edInspector")->text();
        QTest::mouseClick(test::child<QPushButton>(w, "btClose"), Qt::LeftButton);
    });
    test::child<QTableWidget>(window, "grOccurrences")->setCurrentCell(0, 0);
    QTest::mouseClick(test::child<QPushButton>(window, "btHistory"), Qt::LeftButton);
    const QString d1 = shortDate(QDate(2027, 3, 5)), d2 = shortDate(QDate(2026, 3, 2));
    // The older record has one defect, still open, and shows 1 in both columns. The recent one has
    // none and shows 0 in both.
    EXPECT_EQ(history, (QStringList{d1 + " 0 0", d2 + " 1 1"}));
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(inspector, "Anna Berg");
}

// The help double only notes what was asked for. Its list keeps the order: topic 30 from the list
// window, then topic 31 from the record window above it.
TEST_F(InspectionsWindow, F1OpensTheHelpOfTheWindowAndOfTheRecord) {
    TfmInspections window(services, values, settings);
    ASSERT_TRUE(test::showActive(window));
    QTest::keyClick(&window, Qt::Key_F1);
    test::ModalScript script;
    script.on("TfmInspectionRecord", [&](QWidget& w) {
        QTest::keyClick(&w, Qt::Key_F1);
        QTest::mouseClick(test::child<QPushButton>(w, "btClose"), Qt::LeftButton);
    });
    test::child<QTableWidget>(window, "grOccurrences")->setCurrentCell(0, 0);
    QTest::mouseClick(test::child<QPushButton>(window, "btRecord"), Qt::LeftButton);
    EXPECT_EQ(doubles.help.requests, (QStringList{"topic 30", "topic 31"}));
}

// The occurrence is pointed at a checklist that has no file. The row is changed before the window
// is made, so the list reads the new name.
TEST_F(InspectionsWindow, AMissingChecklistGivesAMessageAndNoRecord) {
    schedule.gotoBookmark(occurrence);
    schedule.edit();
    schedule.setText(scheduling::fields::Checklist, "Ladders");
    schedule.post();
    TfmInspections window(services, values, settings);
    ASSERT_TRUE(test::showActive(window));
    auto* grid = test::child<QTableWidget>(window, "grOccurrences");
    grid->setCurrentCell(0, 0);
    // No handler is registered for the record window, as the error comes in its place.
    QTest::mouseClick(test::child<QPushButton>(window, "btRecord"), Qt::LeftButton);
    EXPECT_TRUE(
        doubles.dialogs.last(Kind::Error).startsWith("The checklist 'Ladders' does not exist"));
    EXPECT_TRUE(book().history("Fire doors").isEmpty());
}

// Closes one defect through two nested windows and reads the result back from the book.
TEST_F(InspectionsWindow, CloseDefectAsksDateNoteAndName) {
    InspectionRecord rec = begun(occurrence);
    rec.findings[1].result = results::Defect;
    book().finish(rec);
    TfmInspections window(services, values, settings);
    ASSERT_TRUE(test::showActive(window));

    test::ModalScript script;
    // The click on btCloseDefect opens the second window and returns after its handler has closed
    // it, so the row count can be checked right behind it.
    script.on("TfmOpenDefects", [&](QWidget& w) {
        auto* grid = test::child<QTableWidget>(w, "grDefects");
        EXPECT_EQ(grid->rowCount(), 1);
        grid->setCurrentCell(0, 0);
        QTest::mouseClick(test::child<QPushButton>(w, "btCloseDefect"), Qt::LeftButton);
        EXPECT_EQ(grid->rowCount(), 0);
        QTest::mouseClick(test::child<QPushButton>(w, "btClose"), Qt::LeftButton);
    });
    script.on("TfmCloseDefect", [&](QWidget& w) {
        auto* note = test::child<QLineEdit>(w, "edNote");
        note->setFocus();
        QTest::keyClicks(note, "New seal");
        // OK without a name is refused and the window stays open with the note kept, so only the
        // name is added before the second try.
        QTest::mouseClick(test::child<QPushButton>(w, "btOK"), Qt::LeftButton);
        EXPECT_EQ(doubles.dialogs.last(Kind::Error), "Type who put the defect right.");
        auto* by = test::child<QLineEdit>(w, "edBy");
        by->setFocus();
        QTest::keyClicks(by, "Bo Ek");
        QTest::mouseClick(test::child<QPushButton>(w, "btOK"), Qt::LeftButton);
    });
    QTest::mouseClick(test::child<QPushButton>(window, "btOpenDefects"), Qt::LeftButton);
    const Finding f = book().record(rec.record)->findings[1];
    // The handler never touches the date, so this is the day the window offered by itself.
    EXPECT_EQ(f.closed, QDate(2027, 3, 5));
    EXPECT_EQ(f.closedNote, "New seal");
    EXPECT_EQ(f.closedBy, "Bo Ek");
}

// The preview opens from within the list of open defects, so its handler runs during the click on
// btPrint.
TEST_F(InspectionsWindow, PrintOfTheOpenDefectsShowsThePreview) {
    InspectionRecord rec = begun(occurrence);
    rec.findings[0].result = results::Defect;
    book().finish(rec);
    TfmInspections window(services, values, settings);
    ASSERT_TRUE(test::showActive(window));
    QString previewTitle;
    test::ModalScript script;
    script.on("TfmOpenDefects", [&](QWidget& w) {
        QTest::mouseClick(test::child<QPushButton>(w, "btPrint"), Qt::LeftButton);
        QTest::mouseClick(test::child<QPushButton>(w, "btClose"), Qt::LeftButton);
    });
    script.on("TQRStandardPreview", [&](QWidget& w) {
        // Read before the window closes. If no preview came up, the title would stay empty and the
        // check at the end would fail.
        previewTitle = w.windowTitle();
        w.close();
    });
    QTest::mouseClick(test::child<QPushButton>(window, "btOpenDefects"), Qt::LeftButton);
    EXPECT_TRUE(previewTitle.contains("Open defects")) << previewTitle.toStdString();
}

} // namespace
