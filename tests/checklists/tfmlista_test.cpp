// The checklist editor on the offscreen platform, driven through its menu, grid and buttons.
#include "platform/helptopic.h"
#include "previewwatcher.h"
#include "windowfixture.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace korvex::test {
namespace {

using Nav = checklists::ListEditor::NavigatorButton;

// Adds nothing to the fixture; it gives the plain tests a suite name of their own. The
// parameterised suites below derive from the fixture separately, since GoogleTest does not let
// TEST_F and TEST_P share a suite.
class EditorWindow : public EditorWindowFixture {};

TEST_F(EditorWindow, LayoutAndNames) {
    openWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Create checklist"));
    EXPECT_EQ(window->frameGeometry(), QRect(0, 0, 1024, 342));
    EXPECT_EQ(platform::helpTopic(window.get()), 6);

    auto* panel = find<QLabel>(QStringLiteral("Panel2"));
    EXPECT_EQ(panel->text(), QStringLiteral("List under construction"));
    EXPECT_EQ(panel->height(), 25);
    EXPECT_EQ(panel->width(), window->width());
    EXPECT_TRUE(panel->font().bold());
    EXPECT_EQ(panel->font().pixelSize(), 16);
    auto* name = find<QLabel>(QStringLiteral("lbListname"));
    EXPECT_EQ(name->parentWidget(), panel);
    // The list's name reaches to within 20 pixels of the panel's right edge.
    EXPECT_GT(name->geometry().right(), panel->width() - 20);

    auto* column = find<QWidget>(QStringLiteral("ButtonPanel"));
    auto* up = find<QToolButton>(QStringLiteral("ButtonUp"));
    auto* down = find<QToolButton>(QStringLiteral("ButtonDown"));
    EXPECT_EQ(column->width(), 25);
    EXPECT_EQ(up->toolTip(), QStringLiteral("Move up"));
    EXPECT_EQ(down->toolTip(), QStringLiteral("Move down"));
    EXPECT_EQ(up->geometry().top(), 0);
    // The two buttons share the column's height. An odd height does not halve evenly (101 gives 50
    // and 51), hence the tolerance of one pixel.
    EXPECT_NEAR(up->height(), column->height() / 2, 1);
    // QRect::bottom() is top + height - 1, so the last pixel inside the column is height - 1.
    EXPECT_EQ(down->geometry().bottom(), column->height() - 1);

    QTableView* g = grid();
    EXPECT_EQ(g->toolTip(), QStringLiteral("Checklist"));
    EXPECT_EQ(g->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Object"));
    EXPECT_EQ(g->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Check"));
    // The grid begins where the 25 pixel wide button column ends.
    EXPECT_EQ(g->x(), 25);
    EXPECT_EQ(g->geometry().top(), column->geometry().top());

    auto* navigator = find<QWidget>(QStringLiteral("DBNavigator1"));
    EXPECT_EQ(navigator->height(), 25);
    EXPECT_EQ(navigator->width(), window->width());
    EXPECT_EQ(navigator->geometry().bottom(), window->height() - 1);
    const QList<QPair<QString, QString>> buttons{{"nbPrior", "Prior record"},
                                                 {"nbNext", "Next record"},
                                                 {"nbInsert", "Insert record"},
                                                 {"nbDelete", "Delete record"},
                                                 {"nbEdit", "Edit record"}};
    // Starts at -1 so that a first button at x = 0 passes. Each later one must lie further right
    // than the one before it, which checks the order as well as the presence.
    int x = -1;
    for (const auto& [button, hint] : buttons) {
        auto* b = find<QToolButton>(button);
        EXPECT_EQ(b->toolTip(), hint);
        EXPECT_GT(b->x(), x) << button.toStdString();
        x = b->x();
    }
    EXPECT_EQ(dialogs.shown.size(), 0);
}

// One row of the menu table: the action's object name, its visible text, where it hangs and the
// help topic it carries.
struct MenuItem {
    const char* name;
    const char* caption;
    const char* menu; // "" for an item of the menu bar itself
    int topic;
};

class EditorMenu : public EditorWindowFixture, public ::testing::WithParamInterface<MenuItem> {};

TEST_P(EditorMenu, ItemHasItsCaptionPlaceAndHelpTopic) {
    makeSource(QStringLiteral("Pumps.DAT"), {"x"}); // so that Open source is offered
    openWindow();
    const MenuItem m = GetParam();
    QAction* action = item(QLatin1String(m.name));
    ASSERT_TRUE(action);
    EXPECT_EQ(action->text(), QLatin1String(m.caption));
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(action->isVisible());
    EXPECT_EQ(platform::itemHelpTopic(action), m.topic);
    // An empty menu name has the terminating zero as its first character, so items of the menu bar
    // itself take the else branch.
    if (*m.menu) {
        auto* menu = find<QMenu>(QLatin1String(m.menu));
        EXPECT_TRUE(menu->actions().contains(action));
        // F1 on the highlighted item opens its topic.
        menu->popup(window->mapToGlobal(QPoint(0, 0)));
        // popup() returns at once, unlike exec(), so the test can highlight the item itself and
        // send F1 to the open menu.
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_F1);
        menu->hide();
        // Comparing the whole list also shows that F1 asked for help once only, and not for the
        // window's topic 6 as well.
        EXPECT_EQ(help.requests, QStringList{QStringLiteral("topic %1").arg(m.topic)});
    } else {
        EXPECT_TRUE(find<QMenuBar>(QStringLiteral("MainMenu1"))->actions().contains(action));
    }
}

INSTANTIATE_TEST_SUITE_P(Items, EditorMenu,
                         ::testing::Values(MenuItem{"mnAter", "Exit", "", 541},
                                           MenuItem{"Lista1", "Lists", "", 541},
                                           MenuItem{"mnNyLista", "New", "Lista1", 554},
                                           MenuItem{"mnBefintligLista", "Open", "Lista1", 559},
                                           MenuItem{"mnSparaLista", "Save", "Lista1", 558},
                                           MenuItem{"mnSparaListaSom", "Save as", "Lista1", 560},
                                           MenuItem{"mnSkrivUtTest", "Print (test)", "Lista1", 557},
                                           MenuItem{"mnRadera", "Delete", "Lista1", 561},
                                           MenuItem{"mnOppnaExempel", "Open source", "Lista1", 553},
                                           MenuItem{"mnHjalp", "Help", "", 541}));

// The Help item carries topic 541 for F1 in the menu, but choosing it opens the window's own topic
// 6, the same as F1 in the grid.
TEST_F(EditorWindow, HelpItemAndF1ShowTopicSix) {
    openWindow();
    trigger(QStringLiteral("mnHjalp"));
    QTest::keyClick(grid(), Qt::Key_F1);
    EXPECT_EQ(help.requests, (QStringList{QStringLiteral("topic 6"), QStringLiteral("topic 6")}));
}

// No makeSource call comes before the window opens, in contrast to EditorMenu, where the same item
// must be visible.
TEST_F(EditorWindow, OpenSourceIsHiddenWithoutSourceLists) {
    openWindow();
    EXPECT_FALSE(item(QStringLiteral("mnOppnaExempel"))->isVisible());
}

// New, Save as, Open, Save and Delete through the menu, with the list's name in the title panel.
TEST_F(EditorWindow, ListCommandsThroughTheMenu) {
    // Made beforehand so that Open has a second list to change to after Save as.
    makeList(listPath(QStringLiteral("Fans.DAT")), {"belt", "bearing"});
    openWindow();
    EXPECT_EQ(label(), QString());
    trigger(QStringLiteral("mnNyLista"));
    EXPECT_EQ(label(), QStringLiteral("(New list)"));
    key(Qt::Key_Down); // the grid's own append: the first row
    typeText(QStringLiteral("valve"));

    dialogs.fileAnswers.enqueue(listPath(QStringLiteral("Pumps.DAT")));
    trigger(QStringLiteral("mnSparaListaSom"));
    EXPECT_EQ(dialogs.fileRequests.last().fileName, QStringLiteral("NoName.DAT"));
    EXPECT_EQ(dialogs.fileRequests.last().folder, folders.standardLists);
    EXPECT_EQ(label(), QStringLiteral("(Pumps)"));
    // listRows gives number, object and check for each row of the open list; the check was never
    // filled in, so nothing follows the last colon.
    EXPECT_EQ(listRows(), QStringList{"1:valve:"});

    openList(listPath(QStringLiteral("Fans.DAT")));
    EXPECT_EQ(label(), QStringLiteral("(Fans)"));
    EXPECT_EQ(listRows(), (QStringList{"1:belt:check belt", "2:bearing:check bearing"}));
    // Row and column count from 0: this is the Check cell of the second row, bearing. Save must
    // take the text in while the cell is still being typed in.
    typeInto(1, 1, QStringLiteral("grease"));
    trigger(QStringLiteral("mnSparaLista"));
    EXPECT_EQ(listRows(), (QStringList{"1:belt:check belt", "2:bearing:grease"}));

    // No answer is queued for the question, and the dialogs double then answers Yes, so the delete
    // goes ahead.
    trigger(QStringLiteral("mnRadera"));
    EXPECT_EQ(dialogs.last(Kind::Confirm), QStringLiteral("Delete Fans.DAT?"));
    EXPECT_EQ(label(), QString());
    EXPECT_FALSE(QFile::exists(listPath(QStringLiteral("Fans.DAT"))));
    EXPECT_FALSE(QFile::exists(listPath(QStringLiteral("Fans.IDX"))));
    // Deleting Fans leaves the list saved earlier alone. rowsOfFile reads the file and gives only
    // number and object.
    EXPECT_EQ(rowsOfFile(listPath(QStringLiteral("Pumps.DAT"))), QStringList{"1:valve"});
    EXPECT_EQ(dialogs.count(Kind::Error), 0);
}

TEST_F(EditorWindow, ClosingWithAnUnsavedNewListAsksTwiceAndStaysOpenOnYes) {
    openWindow();
    trigger(QStringLiteral("mnNyLista"));
    QTest::mouseClick(find<QToolButton>(QStringLiteral("nbInsert")), Qt::LeftButton);
    // Answers are used in the order queued: No to saving the list, then Yes to the second
    // question, which means going back to save and so keeps the window open.
    dialogs.confirmAnswers << false << true;
    trigger(QStringLiteral("mnAter"));
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Save the list?"));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("Save edits?\n\rSelect Save or Save as"));

    // No to both questions gives the new list up, and only then does the window close.
    dialogs.confirmAnswers << false << false;
    window->close(); // the close box
    EXPECT_FALSE(window->isVisible());
}

// Exit and CloseBox leave with the cell still open. The other four first leave the cell or the row
// inside the grid and then use Exit.
enum class Leave { Exit, CloseBox, AnotherRow, Tab, Enter, ClickAnotherRow };

class LeavingARow : public EditorWindowFixture, public ::testing::WithParamInterface<Leave> {};

// What is typed into a cell is kept however the row or the window is left (Escape, the one way
// to take typing back, has its own tests).
TEST_P(LeavingARow, KeepsWhatWasTyped) {
    makeList(listPath(QStringLiteral("Pumps.DAT")), {"x", "y"});
    openWindow();
    openList(listPath(QStringLiteral("Pumps.DAT")));
    typeInto(0, 0, QStringLiteral("typed"));
    switch (GetParam()) {
    case Leave::Exit:
        trigger(QStringLiteral("mnAter"));
        break;
    case Leave::CloseBox:
        window->close();
        break;
    case Leave::AnotherRow:
        key(Qt::Key_Down);
        // Browse means the row is no longer being edited: moving to another row has already stored
        // it, before the window closes.
        EXPECT_EQ(list().state(), store::Table::State::Browse);
        EXPECT_EQ(listRows(), (QStringList{"1:typed:check x", "2:y:check y"}));
        trigger(QStringLiteral("mnAter"));
        break;
    case Leave::Tab:
    case Leave::Enter:
        key(GetParam() == Leave::Tab ? Qt::Key_Tab : Qt::Key_Return);
        // Tab and Enter only carry the text from the cell into the current row, so this looks at
        // the row's field; the Exit that follows has to get it into the file.
        EXPECT_EQ(list().text(f::Object), QStringLiteral("typed"));
        trigger(QStringLiteral("mnAter"));
        break;
    case Leave::ClickAnotherRow:
        clickCell(1, 1);
        EXPECT_EQ(list().state(), store::Table::State::Browse);
        // Storing the old row must not disturb the click: the current cell is the one that was
        // clicked.
        EXPECT_EQ(grid()->currentIndex(), grid()->model()->index(1, 1));
        trigger(QStringLiteral("mnAter"));
        break;
    }
    EXPECT_FALSE(window->isVisible());
    // The rows are read from the file with the editor gone, so what counts as kept is what was
    // really written, whichever way was taken.
    window.reset();
    EXPECT_EQ(rowsOfFile(listPath(QStringLiteral("Pumps.DAT"))), (QStringList{"1:typed", "2:y"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingARow,
                         ::testing::Values(Leave::Exit, Leave::CloseBox, Leave::AnotherRow,
                                           Leave::Tab, Leave::Enter, Leave::ClickAnotherRow));

TEST_F(EditorWindow, MoveButtonsMoveTheCurrentRowAndLeaveTheEditedFlag) {
    makeList(listPath(QStringLiteral("Pumps.DAT")), {"a", "b", "c"});
    openWindow();
    openList(listPath(QStringLiteral("Pumps.DAT")));
    QTableView* g = grid();
    // Starts on b, the second of a, b, c. Up gives b, a, c; the first Down gives a, b, c again and
    // the second a, c, b. The current row follows b all the way, from index 1 to 0 and finally to
    // 2.
    clickCell(1, 0);
    QTest::mouseClick(find<QToolButton>(QStringLiteral("ButtonUp")), Qt::LeftButton);
    EXPECT_EQ(listRows(), (QStringList{"1:b:check b", "2:a:check a", "3:c:check c"}));
    EXPECT_EQ(g->currentIndex().row(), 0);
    QTest::mouseClick(find<QToolButton>(QStringLiteral("ButtonDown")), Qt::LeftButton);
    QTest::mouseClick(find<QToolButton>(QStringLiteral("ButtonDown")), Qt::LeftButton);
    EXPECT_EQ(listRows(), (QStringList{"1:a:check a", "2:c:check c", "3:b:check b"}));
    EXPECT_EQ(g->currentIndex().row(), 2);
    EXPECT_EQ(list().text(f::Object), QStringLiteral("b"));
    // Moving rows changes the list but does not count as an edit here, unlike the navigator's
    // insert, delete and edit.
    EXPECT_FALSE(window->editor().edited());
}

struct NavigatorCase {
    const char* button;
    bool setsEdited;
};

class NavigatorButtons : public EditorWindowFixture,
                         public ::testing::WithParamInterface<NavigatorCase> {};

// The flag is looked at straight after the click: Edit sets it on being pressed, before anything
// is typed, while moving between records leaves it alone.
TEST_P(NavigatorButtons, InsertDeleteAndEditSetTheEditedFlag) {
    makeList(listPath(QStringLiteral("Pumps.DAT")), {"a", "b"});
    openWindow();
    openList(listPath(QStringLiteral("Pumps.DAT")));
    QTest::mouseClick(find<QToolButton>(QLatin1String(GetParam().button)), Qt::LeftButton);
    EXPECT_EQ(window->editor().edited(), GetParam().setsEdited);
}

INSTANTIATE_TEST_SUITE_P(Buttons, NavigatorButtons,
                         ::testing::Values(NavigatorCase{"nbPrior", false},
                                           NavigatorCase{"nbNext", false},
                                           NavigatorCase{"nbInsert", true},
                                           NavigatorCase{"nbDelete", true},
                                           NavigatorCase{"nbEdit", true}));

// The grid's Insert key and its down arrow on the last row add rows through the row order.
TEST_F(EditorWindow, GridInsertAndAppendAreNumberedInFrontOfTheCurrentRow) {
    openWindow();
    trigger(QStringLiteral("mnNyLista"));
    key(Qt::Key_Down);
    typeText(QStringLiteral("first"));
    key(Qt::Key_Down); // on the last row: appended, in front of it
    typeText(QStringLiteral("second"));
    // Insert also puts its row in front of the current one. The list grows from first, to second,
    // first, to third, second, first, and the numbers 1 to 3 follow that order rather than the
    // order of typing.
    key(Qt::Key_Insert);
    typeText(QStringLiteral("third"));
    // The current row is now the first of three, so Down moves on to second and stores third
    // instead of appending.
    key(Qt::Key_Down); // leaves the row
    EXPECT_EQ(listRows(), (QStringList{"1:third:", "2:second:", "3:first:"}));
    // Rows added with the grid's own keys leave the flag alone; the navigator's insert button sets
    // it.
    EXPECT_FALSE(window->editor().edited());
}

// A row the grid cannot add (the list is locked by another handle) is reported, not thrown.
TEST_F(EditorWindow, AFailingAppendFromTheGridIsShown) {
    openWindow();
    trigger(QStringLiteral("mnNyLista"));
    dialogs.fileAnswers.enqueue(listPath(QStringLiteral("Pumps.DAT")));
    // A list reached through Open is held by the editor for itself, and the second handle below
    // could then not open it.
    trigger(QStringLiteral("mnSparaListaSom")); // opened shared: no Open yet in this window
    store::Table other;
    other.setTableName(listPath(QStringLiteral("Pumps.DAT")));
    other.open();
    // The lock belongs to the other handle, so the row that Down tries to append to the empty list
    // is refused.
    other.lockTable();
    key(Qt::Key_Down);
    other.unlockTable();
    EXPECT_EQ(dialogs.count(Kind::Error), 1);
    EXPECT_TRUE(window->isVisible());
    // The refused row leaves nothing behind in the list.
    EXPECT_EQ(listRows(), QStringList{});
}

// --- the test print ---

TEST_F(EditorWindow, TestPrintShowsTheOpenListInKeyOrderWithTheCellBeingTyped) {
    makeList(listPath(QStringLiteral("Pumps.DAT")), {"a", "b"});
    openWindow();
    openList(listPath(QStringLiteral("Pumps.DAT")));
    // The first row, a, moves below b, so the key order b, a differs from the order in which the
    // rows were made.
    QTest::mouseClick(find<QToolButton>(QStringLiteral("ButtonDown")), Qt::LeftButton);
    // Replaces b in what is now the first row and leaves the cell open, so the print has to take
    // in text that has not left the cell yet.
    typeInto(0, 0, QStringLiteral("typed"));
    // The watcher has to exist before the print is triggered in order to see the preview.
    PreviewWatcher preview;
    trigger(QStringLiteral("mnSkrivUtTest"));
    ASSERT_EQ(preview.shown, 1);
    EXPECT_EQ(preview.pageCount, 1);
    for (const char* text : {"Checklist", "Acme Inspections", "Test print:", "Item", "1"})
        EXPECT_TRUE(preview.texts.contains(QLatin1String(text))) << text;
    const int typed = preview.texts.indexOf(QStringLiteral("typed"));
    // indexOf gives -1 for a missing text, which would pass the order check below on its own. A
    // missing a fails that check, as no index from 0 up is less than -1.
    EXPECT_GE(typed, 0);
    EXPECT_LT(typed, preview.texts.indexOf(QStringLiteral("a")));
    EXPECT_EQ(dialogs.count(Kind::Message) + dialogs.count(Kind::Error), 0);
}

TEST_F(EditorWindow, TestPrintWithoutAListSaysSo) {
    openWindow();
    PreviewWatcher preview;
    trigger(QStringLiteral("mnSkrivUtTest"));
    // Having no list is a plain message, not an error, and the print stops before any preview.
    EXPECT_EQ(dialogs.last(Kind::Message), QStringLiteral("No open list"));
    EXPECT_EQ(preview.shown, 0);
}

// Without a logo the editor says so once as it opens, and opens; the test print then says it
// again and shows nothing. A logo put back shows at the next print, and so does a new one.
TEST_F(EditorWindow, TheLogoIsReadAgainAtEveryTestPrint) {
    // Removed before the window is made, because the editor already looks for the logo as it
    // opens.
    QFile::remove(folders.databases + QStringLiteral("/Logo.bmp"));
    openWindow();
    EXPECT_EQ(dialogs.count(Kind::Error), 1);
    EXPECT_TRUE(dialogs.last(Kind::Error).contains(QStringLiteral("Logo.bmp")));
    // An open list is needed here; without one the print would stop at the No open list message
    // and never come to the logo.
    trigger(QStringLiteral("mnNyLista"));
    PreviewWatcher preview;
    trigger(QStringLiteral("mnSkrivUtTest"));
    // The count runs on from the opening: one error then and one for this print.
    EXPECT_EQ(dialogs.count(Kind::Error), 2);
    EXPECT_EQ(preview.shown, 0);

    writeLogo(Qt::red);
    trigger(QStringLiteral("mnSkrivUtTest"));
    ASSERT_EQ(preview.images.size(), 1);
    // The colour of a pixel inside the picture tells which logo file was read.
    EXPECT_EQ(preview.images[0].pixelColor(5, 5), QColor(Qt::red));
    writeLogo(Qt::blue);
    trigger(QStringLiteral("mnSkrivUtTest"));
    // The watcher keeps the images of the latest preview only, so there is still one image
    // although two previews have been shown by now.
    ASSERT_EQ(preview.images.size(), 1);
    EXPECT_EQ(preview.images[0].pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(preview.shown, 2);
    // Still the two errors from before the logo was put back: neither of the later prints added
    // one.
    EXPECT_EQ(dialogs.count(Kind::Error), 2);
}

} // namespace
} // namespace korvex::test
