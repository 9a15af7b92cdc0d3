// Occurrence editing: the panel a click on a bar opens over the scheduling window's left edge.
#include "tfmschemalfixture.h"

#include "dbwidgets/dbedit.h"
#include "dbwidgets/dbgrid.h"
#include "files.h"
#include "scheduling/scheduletable.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <optional>

using namespace korvex;
using korvex::dbwidgets::DbEdit;
using korvex::test::WindowFixture;

namespace {

const QDate April(2006, 4, 1);
const QDate June(2006, 6, 1);
const QDate August(2006, 8, 1);

// Four occurrences of two events lie behind the window. Ordered by event, Fans has the first line
// and Pumps the second, with three bars.
class OccurrencePanel : public WindowFixture {
protected:
    // Rows go in before the window opens because it builds its chart then; rows stored later would
    // need a rebuild to show.
    void SetUp() override {
        WindowFixture::SetUp();
        addRows("Pumps", {April, June, August});
        addRows("Fans", {June});
        openWindow();
    }
    QWidget* panel() { return find<QWidget>("pnlGantdata"); }
    // A missing bar gives an invalid colour, so a comparison fails cleanly instead of indexing
    // with -1.
    QColor colourOf(const QString& event, QDate start) {
        const int i = barIndex(event, start);
        return i < 0 ? QColor() : bars().bar(i).colour;
    }
    int barsOfLine(int line) {
        int n = 0;
        for (const auto& b : bars().bars())
            n += b.line == line ? 1 : 0;
        return n;
    }
};

TEST_F(OccurrencePanel, ABarClickOpensThePanelOnThatOccurrenceAndAnotherSwitchesIt) {
    EXPECT_FALSE(panel()->isVisible());
    clickBar("Pumps", June);
    ASSERT_TRUE(panel()->isVisible());
    EXPECT_EQ(field("dbedHandelse")->text(), "Pumps");
    EXPECT_EQ(DbEdit::textToDate(field("dbedStartdatum")->text()), June);
    EXPECT_EQ(field("dbedChecklista")->text(), "Pumps");
    EXPECT_EQ(field("dbedVaraktighet")->text(), "1");
    EXPECT_EQ(field("dbedTidSort")->text(), "Month");
    EXPECT_EQ(field("dbedAvslutat")->text(), "");
    // The event name is the occurrence's link to its series and cannot be edited in the panel.
    EXPECT_FALSE(field("dbedHandelse")->isEnabled());
    EXPECT_EQ(panel()->geometry().topLeft(), QPoint(0, 0));

    clickBar("Fans", June);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(field("dbedHandelse")->text(), "Fans");

    // A click on the chart's background closes it.
    QTest::mouseClick(window->chart(), Qt::LeftButton, {}, QPoint(window->chart()->width() - 5, 5));
    EXPECT_FALSE(panel()->isVisible());
    // The window keeps its own note that a bar is clicked, and closing the panel must clear that
    // as well.
    EXPECT_FALSE(window->barClicked());
}

// 1 April lies after the clock's 15 March, so the bar starts in the coming colour. The colour
// follows from the row's data at each rebuild, which is why clearing Finished brings it back.
TEST_F(OccurrencePanel, FinishedTurnsTheBarGreyAndEmptyingItGivesTheColourBack) {
    clickBar("Pumps", April);
    const QColor before = colourOf("Pumps", April);
    EXPECT_EQ(before, QColor(0x00, 0x80, 0x00)); // coming
    retype("dbedAvslutat", "2006-03-10");
    press("btnSpara");
    EXPECT_EQ(colourOf("Pumps", April), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(storedRow("Pumps", April).finished, QDate(2006, 3, 10));

    retype("dbedAvslutat", "");
    press("btnSpara");
    EXPECT_EQ(colourOf("Pumps", April), before);
    EXPECT_FALSE(storedRow("Pumps", April).finished.isValid());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(OccurrencePanel, SaveWithAnEmptyDurationSaysSoAndDoesNotRebuild) {
    clickBar("Pumps", June);
    retype("dbedVaraktighet", "");
    // The rows on disk do not change here, so a rebuilt chart would look the same. The revision
    // number is what shows whether it was filled again.
    const quint64 revision = bars().revision();
    press("btnSpara");
    EXPECT_EQ(dialogs.last(Kind::Message), "Too few data. Data not saved!");
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(bars().revision(), revision);
    EXPECT_EQ(field("dbedVaraktighet")->text(), ""); // the row stays as typed
    // The empty duration is still pending in the panel; the stored row keeps its old value.
    EXPECT_EQ(storedRow("Pumps", June).duration, 1);
}

// Pressing Save takes the focus from the field, so both the leaving and the saving could complain
// about the text.
TEST_F(OccurrencePanel, TextThatIsNoDateIsRefusedAndNotStored) {
    clickBar("Pumps", June);
    retype("dbedStartdatum", "2006-13-01");
    press("btnSpara");
    EXPECT_EQ(dialogs.last(Kind::Error), "'2006-13-01' is not a valid date.");
    EXPECT_EQ(dialogs.count(Kind::Error), 1); // one box, not one per way of leaving
    // The bad date stops Save before it looks for missing fields, so the too-few-data message does
    // not appear.
    EXPECT_EQ(dialogs.count(Kind::Message), 0);
    EXPECT_TRUE(field("dbedStartdatum")->hasFocus());
    EXPECT_EQ(storedRow("Pumps", June).start, June);
}

// The start date is part of what identifies a bar. The old one must be gone and the new one
// present, and the unchanged total of four shows a move, not a copy.
TEST_F(OccurrencePanel, ChangingTheStartDateMovesTheBar) {
    clickBar("Pumps", June);
    retype("dbedStartdatum", "2006-07-03");
    press("btnSpara");
    EXPECT_EQ(barIndex("Pumps", June), -1);
    EXPECT_GE(barIndex("Pumps", QDate(2006, 7, 3)), 0);
    EXPECT_EQ(bars().barCount(), 4);
}

TEST_F(OccurrencePanel, NewRepetitionThenSaveAddsABarOnTheEventsLine) {
    clickBar("Pumps", June);
    // Noted before New, since the current row changes then; the saved repetition must join this
    // same line.
    const int line = bars().bar(barIndex("Pumps", June)).line;
    press("btnNy1");
    EXPECT_EQ(dialogs.last(Kind::Confirm),
              "This will create a repetition of this event.\r\nDo you want to continue?");
    EXPECT_EQ(field("dbedHandelse")->text(), "Pumps");
    // The new row takes over the event name and nothing else; the date and the other fields have
    // to be typed.
    EXPECT_EQ(field("dbedStartdatum")->text(), "");
    EXPECT_TRUE(field("dbedChecklista")->hasFocus());
    retype("dbedChecklista", "Pumps");
    retype("dbedStartdatum", "2006-10-02");
    retype("dbedVaraktighet", "2");
    retype("dbedTidSort", "Week");
    press("btnSpara");
    const int i = barIndex("Pumps", QDate(2006, 10, 2));
    ASSERT_GE(i, 0);
    EXPECT_EQ(bars().bar(i).line, line);
    // Two weeks after 2 October is 16 October.
    EXPECT_EQ(bars().bar(i).end, QDate(2006, 10, 16));
    // The line had three Pumps bars and now has four; the table goes from four rows to five.
    EXPECT_EQ(barsOfLine(line), 4);
    EXPECT_EQ(storedRows().size(), 5u);
    // The panel stays on the saved repetition.
    EXPECT_EQ(DbEdit::textToDate(field("dbedStartdatum")->text()), QDate(2006, 10, 2));
}

TEST_F(OccurrencePanel, TheListShowsOnlyStoredRowsWhileARepetitionIsEntered) {
    QTest::mouseClick(find<QPushButton>("btnVisaTabell"), Qt::LeftButton);
    clickBar("Pumps", June);
    auto* grid = find<dbwidgets::DbGrid>("gdSchema");
    // Reads a cell through the grid's model by field name, so the checks do not depend on the
    // column order.
    const auto cell = [grid](int row, const char* field) {
        return grid->model()->index(row, grid->columnOf(field)).data(Qt::EditRole);
    };
    // recNo counts from 1 and model rows from 0.
    const int row = window->schedule()->recNo() - 1;
    ASSERT_EQ(cell(row, "Start date").toDate(), June);
    press("btnNy1");
    retype("dbedChecklista", "Fans");
    retype("dbedStartdatum", "2006-10-02");
    // The grid and the panel share the table, whose current row is now the unsaved repetition. The
    // list must neither show a fifth row nor put the typed values into the row it was started
    // from.
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(cell(row, "Start date").toDate(), June);
    EXPECT_EQ(cell(row, "Checklist").toString(), "Pumps");
    // Display text is a separate role from the edit value read above, so it is checked too.
    EXPECT_EQ(grid->model()->index(row, grid->columnOf("Checklist")).data().toString(), "Pumps");

    retype("dbedVaraktighet", "1");
    retype("dbedTidSort", "Week");
    press("btnSpara");
    ASSERT_EQ(grid->model()->rowCount(), 5);
    // The rows from SetUp have the checklist Pumps, so the single Fans among the five is the saved
    // repetition.
    QStringList checklists;
    for (int r = 0; r < 5; ++r)
        checklists << cell(r, "Checklist").toString();
    EXPECT_EQ(checklists.count("Fans"), 1);
}

TEST_F(OccurrencePanel, ARepetitionLeftWithOnlyItsEventIsDropped) {
    clickBar("Pumps", June);
    press("btnNy1");
    press("btnStang1");
    clickBar("Fans", June);
    // Closing the panel, clicking another bar and rebuilding are three chances to post the pending
    // row. None may store it, so four rows remain.
    window->ChartUpdate();
    EXPECT_EQ(storedRows().size(), 4u);
    EXPECT_TRUE(dialogs.last(Kind::Error).isEmpty());
}

// Escape takes back the field's typing, then the occurrence's; the window stays.
TEST_F(OccurrencePanel, EscapeTakesBackTheFieldThenTheOccurrenceAndKeepsTheWindow) {
    clickBar("Pumps", June);
    retype("dbedAvslutat", "2006-03-10");
    retype("dbedChecklista", "Fans");
    // The first Escape restores this field alone; the Finished date typed earlier is still
    // pending.
    QTest::keyClick(field("dbedChecklista"), Qt::Key_Escape);
    EXPECT_EQ(field("dbedChecklista")->text(), "Pumps");
    EXPECT_EQ(field("dbedAvslutat")->text(), "2006-03-10");
    // With no typing left in the field, the second Escape cancels the whole row edit, and Finished
    // is emptied too.
    QTest::keyClick(field("dbedChecklista"), Qt::Key_Escape);
    EXPECT_EQ(field("dbedAvslutat")->text(), "");
    // With nothing left to take back, Escape sent to the window itself must not close it.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->result(), 0);
    // Editing must still work after the cancel, and this Save must not bring back the Finished
    // date that was given up.
    retype("dbedChecklista", "Fans");
    press("btnSpara");
    EXPECT_EQ(storedRow("Pumps", June).checklist, "Fans");
    EXPECT_FALSE(storedRow("Pumps", June).finished.isValid());
}

// Closing the window is a move like any other: what was typed into an occurrence is stored,
// also when the panel was closed first.
struct CloseCase {
    const char* name;
    bool repetition; // a new repetition rather than a Finished date on a stored row
    bool panelClosedFirst;
    bool closeBox; // the close box rather than Exit
};
class ClosingTheWindow : public OccurrencePanel, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingTheWindow, StoresTheChangedOccurrence) {
    clickBar("Pumps", June);
    if (GetParam().repetition) {
        press("btnNy1");
        // Nothing but the start date is typed. The Save button would refuse such a row for want of
        // a duration and time type, but closing stores it all the same.
        retype("dbedStartdatum", "2006-10-02");
    } else {
        retype("dbedAvslutat", "2006-03-10");
    }
    if (GetParam().panelClosedFirst)
        press("btnStang1");
    if (GetParam().closeBox)
        window->close();
    else
        window->findChild<QAction*>("mnAter")->trigger();
    EXPECT_FALSE(window->isVisible());
    if (GetParam().repetition)
        EXPECT_EQ(storedRow("Pumps", QDate(2006, 10, 2)).event, "Pumps");
    else
        EXPECT_EQ(storedRow("Pumps", June).finished, QDate(2006, 3, 10));
    // A stored row closes without a box. With a repetition the one box is New's own question, so
    // closing added neither an error nor a warning.
    EXPECT_TRUE(dialogs.shown.size() == (GetParam().repetition ? 1 : 0)); // the New question
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ClosingTheWindow,
    ::testing::Values(CloseCase{"ExitWithThePanelOpen", false, false, false},
                      CloseCase{"ExitAfterThePanelsClose", false, true, false},
                      CloseCase{"CloseBoxAfterThePanelsClose", false, true, true},
                      CloseCase{"CloseBoxOnANewRepetition", true, false, true}),
    [](const ::testing::TestParamInfo<CloseCase>& p) { return std::string(p.param.name); });

// Two obstacles in turn on the same row: text that is no date, then another handle's lock. The
// window may go once both are out of the way.
TEST_F(OccurrencePanel, AChangeThatCannotBeStoredKeepsTheWindowOpenAndSaysWhy) {
    clickBar("Pumps", June);
    retype("dbedAvslutat", "2006-13-01");
    // The bad text is still there when the panel is closed, so the later close of the window has
    // to bring the panel back to show it.
    press("btnStang1");
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(dialogs.last(Kind::Error), "'2006-13-01' is not a valid date.");
    EXPECT_TRUE(panel()->isVisible()); // the field is in sight again

    // Another instance holds the table's write lock: the store's error, and the window stays.
    retype("dbedAvslutat", "2006-03-10");
    store::Table other;
    scheduling::openSchedule(other, databases());
    // The lock keeps this window from posting its change until unlockTable below.
    other.lockTable();
    // The earlier bad date has already left errors in the log, so the next check counts from here.
    const int errors = dialogs.count(Kind::Error);
    dialogs.confirmAnswers.enqueue(false); // not closed without the change
    window->findChild<QAction*>("mnAter")->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(dialogs.count(Kind::Error), errors + 1);
    EXPECT_TRUE(dialogs.last(Kind::Error).contains("locked"));
    other.unlockTable();

    // The change was kept through the refused close. With the lock gone, the same close posts it
    // and the window goes.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(storedRow("Pumps", June).finished, QDate(2006, 3, 10));
}

// What prevents the pending change from being stored.
enum class Cause { FileDeleted, FolderReadOnly, LockedByAnother };

struct UnstorableCase {
    const char* name;
    Cause cause;
    // A part of the error text that must name this particular cause.
    const char* reason;
};

class ClosingWithAnUnstorableChange : public OccurrencePanel,
                                      public ::testing::WithParamInterface<UnstorableCase> {};

// The true reason first, then the question: No keeps the window and the change, Yes closes
// without it and every stored row stays as it was.
TEST_P(ClosingWithAnUnstorableChange, SaysWhyThenAsks) {
    const UnstorableCase& c = GetParam();
    clickBar("Pumps", June);
    retype("dbedAvslutat", "2006-03-10");
    // Empty unless the case is the read-only folder. Held outside the switch so that the
    // protection lasts until it is lifted near the end.
    std::optional<test::ReadOnlyPath> readOnly;
    store::Table other;
    const QString dat = databases() + QStringLiteral("/Schedule.DAT");
    // Taken before any obstacle is set up, so the deleted file can be written back for the final
    // look at the rows.
    const QByteArray bytes = test::readFile(dat);
    switch (c.cause) {
    case Cause::FileDeleted:
        ASSERT_TRUE(QFile::remove(dat));
        break;
    case Cause::FolderReadOnly:
        readOnly.emplace(databases());
        break;
    case Cause::LockedByAnother:
        scheduling::openSchedule(other, databases());
        other.lockTable();
        break;
    }
    const QString question = QStringLiteral(
        "The changes to this occurrence cannot be stored.\r\nClose without storing them?");
    // Answers the first close with No. The second close finds no queued answer and gets Yes.
    dialogs.confirmAnswers.enqueue(false);
    window->close();
    EXPECT_TRUE(window->isVisible());
    // Exactly two boxes in this order: the error with the cause, then the question.
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].kind, Kind::Error);
    EXPECT_TRUE(dialogs.shown[0].text.contains(QLatin1String(c.reason)))
        << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(dialogs.shown[1].text, question);
    EXPECT_EQ(field("dbedAvslutat")->text(), "2006-03-10");

    // Clears the log, so the question found after the second close belongs to that close.
    dialogs.reset();
    window->findChild<QAction*>("mnAter")->trigger(); // the question answered Yes
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dialogs.last(Kind::Confirm), question);
    // The window is destroyed while the obstacle still stands. Only then is it removed, so that
    // the stored rows can be read.
    window.reset();
    if (c.cause == Cause::LockedByAnother)
        other.unlockTable();
    readOnly.reset();
    if (c.cause == Cause::FileDeleted) {
        // Restores the bytes saved at the start; without the file there would be no rows to count.
        ASSERT_TRUE(test::writeFile(dat, bytes));
    }
    EXPECT_EQ(storedRows().size(), 4u);
    EXPECT_FALSE(storedRow("Pumps", June).finished.isValid());
}

INSTANTIATE_TEST_SUITE_P(
    Causes, ClosingWithAnUnstorableChange,
    ::testing::Values(
        UnstorableCase{"FileDeleted", Cause::FileDeleted, "no longer exists"},
        UnstorableCase{"FolderReadOnly", Cause::FolderReadOnly, "the folder is read-only"},
        UnstorableCase{"LockedByAnother", Cause::LockedByAnother, "locked by another user"}),
    [](const ::testing::TestParamInfo<UnstorableCase>& p) { return std::string(p.param.name); });

// A field that has the focus when the window goes loses it as it goes; the window must not look
// at its half-gone panel then (a sanitizer build shows it).
TEST_F(OccurrencePanel, TheWindowGoesCleanlyWithTheFocusInAPanelField) {
    clickBar("Pumps", June);
    // Dag is no time type, so leaving the field normally opens the time type menu. Destroying the
    // window also takes the focus away, but must not start that check.
    retype("dbedTidSort", "Dag");
    ASSERT_TRUE(field("dbedTidSort")->hasFocus());
    window.reset();
    // Runs whatever the destruction left queued, so a menu opened late would be caught by the next
    // line.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// New must ask before it touches the table: after No there is no pending row, and June is still
// current.
TEST_F(OccurrencePanel, NewAnsweredNoChangesNothing) {
    clickBar("Pumps", June);
    dialogs.confirmAnswers.enqueue(false);
    press("btnNy1");
    EXPECT_EQ(window->schedule()->state(), store::Table::State::Browse);
    EXPECT_EQ(DbEdit::textToDate(field("dbedStartdatum")->text()), June);
}

TEST_F(OccurrencePanel, DeleteRemovesOneBarOnly) {
    clickBar("Pumps", June);
    // One queued No for the first press. The second press finds the queue empty and is answered
    // Yes, so the bars go from four to three.
    dialogs.confirmAnswers.enqueue(false);
    press("btnRadera1");
    EXPECT_EQ(dialogs.last(Kind::Confirm), "Do you want to delete this event?");
    EXPECT_EQ(bars().barCount(), 4);
    press("btnRadera1");
    EXPECT_EQ(bars().barCount(), 3);
    EXPECT_EQ(barIndex("Pumps", June), -1);
    EXPECT_GE(barIndex("Pumps", April), 0);
    EXPECT_GE(barIndex("Pumps", August), 0);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(storedRows().size(), 3u);
    // The next row in index order is the panel's row now.
    EXPECT_EQ(DbEdit::textToDate(field("dbedStartdatum")->text()), August);
}

TEST_F(OccurrencePanel, FieldsStandUnderTheirCaptionsWithTheButtonsBelow) {
    clickBar("Pumps", June);
    const QList<std::pair<const char*, const char*>> fields{
        {"dbedHandelse", "Event"},        {"dbedChecklista", "Checklist"},
        {"dbedStartdatum", "Start date"}, {"dbedVaraktighet", "Duration"},
        {"dbedTidSort", "Time type"},     {"dbedAvslutat", "Finished"}};
    // Runs down the panel through captions, fields and then buttons; each must lie below the one
    // before it.
    int lastY = -1;
    for (const auto& [name, caption] : fields) {
        DbEdit* e = field(name);
        QLabel* label = nullptr;
        // A caption belongs to a field by the buddy link, not by its position, so a label placed
        // well but linked wrongly is found out.
        for (QLabel* l : panel()->findChildren<QLabel*>())
            if (l->buddy() == e)
                label = l;
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), caption);
        // Both positions are mapped to the panel, so they can be compared even if the label and
        // field have different parents.
        const int captionY = label->mapTo(panel(), QPoint(0, 0)).y();
        const int fieldY = e->mapTo(panel(), QPoint(0, 0)).y();
        EXPECT_GT(captionY, lastY) << name;
        EXPECT_GT(fieldY, captionY) << name;
        lastY = fieldY;
        // A screen reader names the field by its caption.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(e);
        ASSERT_NE(accessible, nullptr) << name;
        EXPECT_EQ(accessible->text(QAccessible::Name), caption) << name;
    }
    EXPECT_EQ(field("dbedHandelse")->focusPolicy(), Qt::NoFocus);
    for (const char* button : {"btnNy1", "btnSpara", "btnRadera1", "btnStang1"}) {
        auto* b = find<QPushButton>(button);
        EXPECT_GT(b->y(), lastY) << button;
        EXPECT_EQ(b->focusPolicy(), Qt::ClickFocus) << button; // out of the Tab chain
        lastY = b->y();
    }
    EXPECT_EQ(find<QPushButton>("btnNy1")->text(), "New");
    EXPECT_EQ(find<QPushButton>("btnSpara")->text(), "Save");
    EXPECT_EQ(find<QPushButton>("btnRadera1")->text(), "Delete");
    EXPECT_EQ(find<QPushButton>("btnStang1")->text(), "Close");
    EXPECT_EQ(find<QLabel>("lbStar2")->toolTip(), "Tryck för upplysningar.");
}

// A text left in the time type field, and whether the menu must open for it.
struct TimeTypeCase {
    const char* typed;
    bool menu;
};
class TimeTypeField : public OccurrencePanel, public ::testing::WithParamInterface<TimeTypeCase> {};

TEST_P(TimeTypeField, LeavingItWithAWordThatIsNoTimeTypeOpensTheMenu) {
    clickBar("Pumps", June);
    retype("dbedTidSort", GetParam().typed);
    // Moving the focus to the next field is what starts the check of the word. The events it
    // queues are then run before the menu is looked at.
    field("dbedAvslutat")->setFocus();
    QApplication::processEvents();
    auto* menu = find<QMenu>("PopupMenu1");
    EXPECT_EQ(menu->isVisible(), GetParam().menu);
    if (!GetParam().menu)
        return;
    QStringList captions;
    for (QAction* a : menu->actions())
        captions << a->text();
    // No caption reads Year, yet Year is what the row receives below: the caption shown and the
    // word stored are separate things.
    EXPECT_EQ(captions, (QStringList{"Day", "Week", "Month", "Quarter", "År"}));
    // The action may be a child of the menu or of the window, so both are searched.
    menu->findChild<QAction*>("r1") ? menu->findChild<QAction*>("r1")->trigger()
                                    : window->findChild<QAction*>("r1")->trigger();
    // Triggering the action from code does not close the popup, so it is hidden by hand.
    menu->hide();
    EXPECT_EQ(field("dbedTidSort")->text(), "Year");
    EXPECT_EQ(window->schedule()->text("Time type"), "Year");
}

// The comparison is exact: year in lower case opens the menu just as an empty field or an unknown
// word does.
INSTANTIATE_TEST_SUITE_P(Words, TimeTypeField,
                         ::testing::Values(TimeTypeCase{"Dag", true}, TimeTypeCase{"", true},
                                           TimeTypeCase{"year", true},
                                           TimeTypeCase{"Quarter", false}));

// A click on a panel button straight from the field runs the field's check first: the menu
// comes, the word chosen goes into the row, then the button does its work.
class TimeTypeThenButton : public OccurrencePanel,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(TimeTypeThenButton, TheMenuComesBeforeTheButtonsWork) {
    clickBar("Pumps", June);
    retype("dbedTidSort", "Dag");
    dialogs.confirmAnswers.enqueue(false); // New and Delete: No
    // Stays false if no menu appears, so a missing menu fails the test instead of passing
    // unnoticed.
    bool menuFirst = false;
    QTimer answer; // answers the menu from inside its own event loop
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // No box shown and the panel still open mean that the button has not begun its own work.
        menuFirst =
            menu->objectName() == "PopupMenu1" && dialogs.shown.isEmpty() && panel()->isVisible();
        // Choosing the entry and pressing Return ends the menu's event loop as a user would, which
        // lets the button's click go on.
        menu->setActiveAction(menu->findChild<QAction*>("r1") ? menu->findChild<QAction*>("r1")
                                                              : window->findChild<QAction*>("r1"));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // Started before the press because that call does not return while the menu is open. The timer
    // fires once the menu's loop handles events.
    answer.start(0);
    press(GetParam());
    EXPECT_TRUE(menuFirst);
    EXPECT_EQ(window->schedule()->text("Time type"), "Year");
    EXPECT_FALSE(find<QMenu>("PopupMenu1")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Buttons, TimeTypeThenButton,
                         ::testing::Values("btnSpara", "btnNy1", "btnRadera1", "btnStang1"));

// The row is removed behind the window's back, so the chart still shows its bar. Clicking it
// searches for a row that is not there, and the panel must not open on another one.
TEST_F(OccurrencePanel, ABarWhoseRowHasGoneGivesTheSearchError) {
    {
        store::Table other;
        scheduling::openSchedule(other, databases());
        ASSERT_TRUE(other.findKey({"Fans", June}));
        other.remove();
    }
    clickBar("Fans", June);
    EXPECT_EQ(dialogs.last(Kind::Error), "Error in database search!\n\r(Error 1 in Shemal)");
    EXPECT_FALSE(panel()->isVisible());
}

// Another instance deletes the occurrence while the panel has it open: Save says so, the
// panel goes and the chart is rebuilt without its bar.
TEST_F(OccurrencePanel, SaveOnAnOccurrenceDeletedMeanwhileRebuildsTheChart) {
    clickBar("Pumps", June);
    // An unsaved change on the row that is about to vanish, so that Save has something to post.
    retype("dbedVaraktighet", "3");
    {
        store::Table other;
        scheduling::openSchedule(other, databases());
        ASSERT_TRUE(other.findKey({"Pumps", June}));
        other.remove();
    }
    press("btnSpara");
    EXPECT_EQ(dialogs.last(Kind::Error), "The row was deleted by another user (table 'Schedule')");
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(barIndex("Pumps", June), -1);
    // The rebuild is what removes the bar: four become three, matching the stored rows.
    EXPECT_EQ(bars().barCount(), 3);
    EXPECT_EQ(storedRows().size(), 3u);

    // The failed change must be dropped along with its row. If it stayed pending, moving to August
    // would try to store it and raise the error again.
    const int errors = dialogs.count(Kind::Error);
    clickBar("Pumps", August);
    EXPECT_EQ(dialogs.count(Kind::Error), errors);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(DbEdit::textToDate(field("dbedStartdatum")->text()), August);
}

TEST_F(OccurrencePanel, ChecklistPickerWritesTheListNameIntoTheRow) {
    clickBar("Pumps", June);
    // A left click on the star explains how to open the picker; the picker itself opens with the
    // right button or F10 in the field.
    QTest::mouseClick(find<QWidget>("lbStar2"), Qt::LeftButton);
    EXPECT_EQ(dialogs.last(Kind::Message),
              "Press right mouse button or F10\n\rto open a window with existing checklists.");
    dialogs.fileAnswers.enqueue(values.folders.standardLists + "Fans.DAT");
    // The path loses its folder and its .DAT ending, so the name alone goes into both the field
    // and the row.
    QTest::mouseClick(field("dbedChecklista"), Qt::RightButton);
    EXPECT_EQ(field("dbedChecklista")->text(), "Fans");
    EXPECT_EQ(window->schedule()->text("Checklist"), "Fans");
    EXPECT_TRUE(field("dbedStartdatum")->hasFocus());
    // No file answer is queued this time, so the picker is cancelled, and cancelling empties the
    // field instead of keeping Fans.
    QTest::keyClick(field("dbedChecklista"), Qt::Key_F10); // cancelled: emptied
    EXPECT_EQ(field("dbedChecklista")->text(), "");
}

TEST_F(OccurrencePanel, ALongNameFromThePickerIsCutToTheFieldsFiftyCharacters) {
    clickBar("Pumps", June);
    // 26 characters of text and 34 of filling make 60, ten more than the field holds.
    const QString name =
        QStringLiteral("Brandskydd ärlig kontroll ") + QString(34, QLatin1Char('x'));
    ASSERT_EQ(name.size(), 60);
    dialogs.fileAnswers.enqueue(values.folders.standardLists + name + ".DAT");
    QTest::keyClick(field("dbedChecklista"), Qt::Key_F10);
    // The cut leaves the 26 characters and 24 of the filling. It must happen before the row gets
    // the name, so field and row agree and Save raises no error.
    EXPECT_EQ(field("dbedChecklista")->text(), name.left(50));
    EXPECT_EQ(window->schedule()->text("Checklist"), name.left(50));
    press("btnSpara");
    EXPECT_EQ(dialogs.count(Kind::Error), 0);
    EXPECT_EQ(storedRow("Pumps", June).checklist, name.left(50));
}

} // namespace
