/*
 * Drives the updater's window through its named child controls, as a user would, and checks what
 * becomes visible. The Start button runs the walk over the given folder: when it succeeds, Label1
 * appears, and when it fails, an error dialog is recorded and the label stays hidden. The walk has
 * finished when a click returns, so results can be checked on the next line. Tables come from the
 * shared helpers, and other tests cover layout, keyboard use and closing.
 */
#include "files.h"
#include "fileup/updaterwindow.h"
#include "fixedscreen.h"
#include "scripteddialogs.h"
#include "tablefiles.h"
#include "testfolder.h"
#include "windowtest.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

using korvex::fileup::TForm1;
using korvex::test::ScriptedDialogs;
namespace test = korvex::test;

namespace {

template <typename T> T* control(QWidget& form, const char* name) {
    return test::child<T>(form, QLatin1String(name));
}

class UpdaterWindowTest : public ::testing::Test {
protected:
    test::TestFolder app;
    // Only the path is formed here; tests that need the folder create it themselves.
    QString databases = app.file(QStringLiteral("Databases"));
    ScriptedDialogs dialogs;
    test::FixedScreen screen{QSize(1024, 768), 738};
    // Declared last because it is built from the members above and has to be destroyed before
    // them.
    TForm1 form{databases, dialogs, screen};

    // A child widget reports itself visible only when its window is shown, so the label checks
    // depend on this.
    void SetUp() override { form.show(); }
};

TEST_F(UpdaterWindowTest, ShowsItsControlsWithTheirTextsAndPlaces) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Korvex file updating"));
    EXPECT_EQ(form.size(), QSize(347, 219));
    EXPECT_EQ(form.font().family(), QStringLiteral("Tahoma"));

    auto* memo = control<QPlainTextEdit>(form, "Memo1");
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->geometry(), QRect(8, 8, 321, 89));
    EXPECT_TRUE(memo->isReadOnly());
    // Tests the Tab bit alone: Qt::ClickFocus is 2 and passes, while Qt::StrongFocus is 11 and
    // includes Qt::TabFocus, 1.
    EXPECT_FALSE(memo->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(memo->accessibleName().isEmpty());
    // The lines are compared exactly, including the space that ends the first one.
    EXPECT_EQ(
        memo->toPlainText().split(QLatin1Char('\n')),
        QStringList({QStringLiteral("This is a service program that starts automatically after "),
                     QStringLiteral("installation or updating of Korvex."),
                     QStringLiteral("It checks the data files and make changes if nessecary."),
                     QStringLiteral("Start it with the \"Start\" button and let it check your "
                                    "files.")}));

    auto* label = control<QLabel>(form, "Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->pos(), QPoint(120, 104));
    EXPECT_EQ(label->text(), QStringLiteral("Updating done!"));
    EXPECT_FALSE(label->isVisible());

    struct Button {
        const char* name;
        QString text;
        QRect place;
    };
    for (const Button& b : {Button{"btnStart", QStringLiteral("Start"), QRect(120, 120, 75, 25)},
                            Button{"btnClose", QStringLiteral("Close"), QRect(120, 152, 75, 25)}}) {
        auto* button = control<QPushButton>(form, b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), b.text) << b.name;
        EXPECT_EQ(button->geometry(), b.place) << b.name;
    }
}

TEST_F(UpdaterWindowTest, StartShowsUpdatingDoneAndItStaysAfterASecondStart) {
    // No Databases folder at all: an empty walk, done all the same.
    auto* label = control<QLabel>(form, "Label1");
    auto* start = control<QPushButton>(form, "btnStart");
    ASSERT_TRUE(label && start);

    start->click();
    EXPECT_TRUE(label->isVisible());
    // The second click must neither hide the label nor toggle it.
    start->click();
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(UpdaterWindowTest, StartConvertsTheTablesOfTheDataFolder) {
    QDir().mkpath(databases);
    const QString old = QDir(databases).filePath(QStringLiteral("Schedule.DAT"));
    test::makeOldTable(old, {QStringLiteral("Row")});

    control<QPushButton>(form, "btnStart")->click();

    EXPECT_EQ(test::namesIn(old), QStringList{QStringLiteral("Row")});
    EXPECT_TRUE(control<QLabel>(form, "Label1")->isVisible());
}

TEST_F(UpdaterWindowTest, FailedUpgradeLeavesUpdatingDoneHidden) {
    QDir().mkpath(databases);
    test::makeBrokenOldTable(QDir(databases).filePath(QStringLiteral("Schedule.DAT")));

    control<QPushButton>(form, "btnStart")->click();

    // Exactly one message: the failure is reported once and not repeated by the window.
    EXPECT_EQ(dialogs.count(ScriptedDialogs::Kind::Error), 1);
    EXPECT_FALSE(control<QLabel>(form, "Label1")->isVisible());
}

// A read-only Databases folder: a table in the current format needs nothing and is passed by;
// an old one cannot be converted, which is said with the reason, and nothing is changed.
TEST_F(UpdaterWindowTest, AReadOnlyDataFolderIsLeftAsItWas) {
    QDir().mkpath(databases);
    const QString current = QDir(databases).filePath(QStringLiteral("Glist.DAT"));
    test::makeCurrentTable(current, {QStringLiteral("Kept")});
    // Held in an optional so that the protection can be lifted and put back within the test.
    std::optional<test::ReadOnlyPath> readOnly(std::in_place, databases);
    control<QPushButton>(form, "btnStart")->click();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(control<QLabel>(form, "Label1")->isVisible());

    // The old table can't be written while the folder is read-only, so the protection is lifted
    // for as long as that takes.
    readOnly.reset();
    const QString old = QDir(databases).filePath(QStringLiteral("Schedule.DAT"));
    test::makeOldTable(old, {QStringLiteral("Row")});
    readOnly.emplace(databases);
    const auto before = test::snapshot(databases);
    // The first walk left the label showing, and it would hide whether the failed walk shows it;
    // clear it first.
    control<QLabel>(form, "Label1")->hide();
    control<QPushButton>(form, "btnStart")->click();
    EXPECT_EQ(dialogs.count(ScriptedDialogs::Kind::Error), 1);
    // The user must be told why the conversion failed, not just that it did.
    EXPECT_TRUE(dialogs.last(ScriptedDialogs::Kind::Error).contains(QStringLiteral("read-only")))
        << dialogs.last(ScriptedDialogs::Kind::Error).toStdString();
    EXPECT_FALSE(control<QLabel>(form, "Label1")->isVisible());
    EXPECT_EQ(test::snapshot(databases), before);
    // Lifted before the rows are read, so that opening the table does not depend on the folder's
    // protection.
    readOnly.reset();
    EXPECT_EQ(test::namesIn(current), QStringList{QStringLiteral("Kept")});
}

TEST_F(UpdaterWindowTest, LooksRightAfterAWalk) {
    control<QPushButton>(form, "btnStart")->click();
    // The picture goes to the build folder for viewing by eye; the test itself checks only that it
    // is saved and that the controls fit.
    const QString folder = test::buildDir() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(form.grab().save(folder + QStringLiteral("/fileup_TForm1.png")));
    // Every control lies inside the window.
    for (const QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(form.rect().contains(child->geometry())) << child->objectName().toStdString();
}

// Enter and the keypad's Enter press the button that has the focus, as Space does.
TEST_F(UpdaterWindowTest, EnterPressesTheFocusedButton) {
    // Keyboard focus needs an active window, so the rest makes no sense without this.
    ASSERT_TRUE(test::showActive(form));
    auto* label = control<QLabel>(form, "Label1");
    auto* start = control<QPushButton>(form, "btnStart");
    // Qt reports the two keys differently: the main one as Key_Return, the keypad's as Key_Enter
    // with the keypad modifier.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::NoModifier},
                                         std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
        // Hidden again on each pass, so that the second key can't pass on the first one's result.
        label->hide();
        start->setFocus(Qt::TabFocusReason);
        QTest::keyClick(start, key, modifiers);
        EXPECT_TRUE(label->isVisible()) << key;
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // Tab must lead from Start straight to Close, which also shows that the memo is not a stop
    // between them.
    QTest::keyClick(start, Qt::Key_Tab);
    ASSERT_TRUE(control<QPushButton>(form, "btnClose")->hasFocus());
    // Sent to whichever widget has the focus, as a real key press would be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(UpdaterWindowTest, CloseEndsTheWindow) {
    control<QPushButton>(form, "btnClose")->click();
    EXPECT_FALSE(form.isVisible());
}

} // namespace
