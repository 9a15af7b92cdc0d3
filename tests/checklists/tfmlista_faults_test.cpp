// The checklist editor on lists it may not change: a read-only list file or a read-only
// standard lists folder, met at Open or made so while the list is open; and a missing Glist.
#include "files.h"
#include "windowfixture.h"

#include <QDir>
#include <QLineEdit>
#include <QToolButton>
#include <optional>

namespace korvex::test {
namespace {

enum class ReadOnlyPart { ListFile, ListsFolder };

std::string partName(const ::testing::TestParamInfo<ReadOnlyPart>& p) {
    return p.param == ReadOnlyPart::ListFile ? "ListFile" : "ListsFolder";
}

class ReadOnlyList : public EditorWindowFixture,
                     public ::testing::WithParamInterface<ReadOnlyPart> {
protected:
    ReadOnlyList() {
        makeList(pumps, {"a", "b", "c"});
        openWindow();
    }
    ~ReadOnlyList() override {
        window.reset();
        readOnly.reset();
    }

    void makeReadOnly() {
        readOnly.emplace(GetParam() == ReadOnlyPart::ListFile ? pumps : folders.standardLists);
        before = snapshot(folders.standardLists);
    }

    // One error box since the last look, naming the cause; the list's files as they were.
    void expectRefused(const char* what) {
        EXPECT_EQ(dialogs.count(Kind::Error), 1) << what;
        EXPECT_TRUE(dialogs.last(Kind::Error).contains(QStringLiteral("read-only")))
            << what << ": " << dialogs.last(Kind::Error).toStdString();
        EXPECT_EQ(dialogs.count(Kind::Information), 0) << what;
        dialogs.reset();
        EXPECT_EQ(snapshot(folders.standardLists), before) << what;
        // The editor may hold the list for itself: then its own handle reads it.
        if (list().isOpen())
            EXPECT_EQ(listRows(), (QStringList{"1:a:check a", "2:b:check b", "3:c:check c"}))
                << what;
        else
            EXPECT_EQ(rowsOfFile(pumps), (QStringList{"1:a", "2:b", "3:c"})) << what;
    }

    const QString pumps = listPath(QStringLiteral("Pumps.DAT"));
    std::optional<ReadOnlyPath> readOnly;
    QMap<QString, QByteArray> before;
};

// The editor needs the list for itself: a write-protected one is refused at Open with the reason,
// not taken for a list in another user's hands; Delete keeps it.
TEST_P(ReadOnlyList, OpenSaysWhyAndDeleteKeepsTheFile) {
    makeReadOnly();
    openList(pumps);
    expectRefused("Open");
    EXPECT_FALSE(list().isOpen());
    EXPECT_EQ(label(), QString());

    dialogs.confirmAnswers.enqueue(true);
    trigger(QStringLiteral("mnRadera"));
    EXPECT_EQ(dialogs.count(Kind::Confirm), 1);
    dialogs.shown.removeIf([](const auto& s) { return s.kind == Kind::Confirm; });
    expectRefused("Delete");
}

// Made read-only while the editor has it open: every change is refused and says why, and the
// window still closes.
TEST_P(ReadOnlyList, MadeReadOnlyWhileOpenEveryChangeIsRefused) {
    openList(pumps);
    ASSERT_TRUE(list().isOpen());
    clickCell(1, 0);
    makeReadOnly();

    typeText(QStringLiteral("typed"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    expectRefused("typing");

    for (const char* button : {"ButtonUp", "ButtonDown", "nbInsert", "nbEdit", "nbDelete"}) {
        QTest::mouseClick(find<QToolButton>(QLatin1String(button)), Qt::LeftButton);
        expectRefused(button);
        EXPECT_EQ(list().text(f::Object), QStringLiteral("b")) << button; // still the row
    }

    trigger(QStringLiteral("mnSparaLista"));
    EXPECT_TRUE(dialogs.shown.isEmpty()); // nothing was changed, so nothing to store
    EXPECT_EQ(label(), QStringLiteral("(Pumps)"));

    dialogs.confirmAnswers.enqueue(true);
    trigger(QStringLiteral("mnRadera"));
    dialogs.shown.removeIf([](const auto& s) { return s.kind == Kind::Confirm; });
    expectRefused("Delete");

    trigger(QStringLiteral("mnAter"));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(snapshot(folders.standardLists), before);
}

// Save as makes its copy elsewhere; into a read-only folder it says why, and the list stays.
TEST_P(ReadOnlyList, SaveAsCopiesOutOfReachOnly) {
    openList(pumps);
    makeReadOnly();
    const QString inFolder = listPath(QStringLiteral("Copy.DAT"));
    dialogs.fileAnswers.enqueue(inFolder);
    trigger(QStringLiteral("mnSparaListaSom"));
    if (GetParam() == ReadOnlyPart::ListsFolder) {
        expectRefused("Save as");
        EXPECT_FALSE(QFile::exists(inFolder));
        EXPECT_EQ(label(), QStringLiteral("(Pumps)"));
        EXPECT_EQ(listRows().size(), 3);
    } else {
        EXPECT_EQ(dialogs.count(Kind::Error), 0) << dialogs.last(Kind::Error).toStdString();
        EXPECT_EQ(dialogs.count(Kind::Information), 0);
        EXPECT_EQ(label(), QStringLiteral("(Copy)"));
        EXPECT_EQ(QFileInfo(list().filePath()).fileName(), QStringLiteral("Copy.DAT"));
        EXPECT_EQ(listRows(), (QStringList{"1:a:check a", "2:b:check b", "3:c:check c"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, ReadOnlyList,
                         ::testing::Values(ReadOnlyPart::ListFile, ReadOnlyPart::ListsFolder),
                         partName);

enum class Broken { FileDeleted, FolderReadOnly };

struct BrokenCase {
    const char* name;
    Broken broken;
    const char* reason;
};

class ClosingWithAnUnstorableRow : public EditorWindowFixture,
                                   public ::testing::WithParamInterface<BrokenCase> {};

// A row typed into a list whose file went away, or whose folder became read-only: Exit says
// why it cannot be stored and asks; No keeps the window and the typing, Yes closes without it.
TEST_P(ClosingWithAnUnstorableRow, SaysWhyAndClosesOnlyWhenTheUserSaysSo) {
    const BrokenCase& c = GetParam();
    const QString pumps = listPath(QStringLiteral("Pumps.DAT"));
    makeList(pumps, {"a", "b", "c"});
    openWindow();
    openList(pumps);
    typeInto(1, 0, QStringLiteral("typed"));
    key(Qt::Key_Tab); // the row holds the typing, not yet stored
    dialogs.reset();
    std::optional<ReadOnlyPath> readOnly;
    if (c.broken == Broken::FileDeleted)
        ASSERT_TRUE(QFile::remove(pumps));
    else
        readOnly.emplace(folders.standardLists);

    dialogs.confirmAnswers.enqueue(false);
    trigger(QStringLiteral("mnAter"));
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].kind, Kind::Error);
    EXPECT_TRUE(dialogs.shown[0].text.contains(QLatin1String(c.reason)))
        << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(dialogs.shown[1].text,
              QStringLiteral("The row being typed cannot be stored.\r\nClose without storing it?"));
    EXPECT_EQ(list().text(f::Object), QStringLiteral("typed"));

    dialogs.reset();
    window->close(); // the close box; the question answered Yes
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dialogs.count(Kind::Confirm), 1);
    window.reset();
    readOnly.reset();
    if (c.broken == Broken::FolderReadOnly) {
        EXPECT_EQ(rowsOfFile(pumps), (QStringList{"1:a", "2:b", "3:c"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Causes, ClosingWithAnUnstorableRow,
    ::testing::Values(BrokenCase{"FileDeleted", Broken::FileDeleted, "no longer exists"},
                      BrokenCase{"FolderReadOnly", Broken::FolderReadOnly,
                                 "the folder is read-only"}),
    [](const ::testing::TestParamInfo<BrokenCase>& p) { return std::string(p.param.name); });

// Typing still in the open cell when the list's file went away: closing says why, then asks;
// No keeps the window with the typing in the cell, Yes closes without it.
TEST_F(EditorWindowFixture, ClosingWithTypingInAnOpenCellOfAGoneListAsks) {
    const QString pumps = listPath(QStringLiteral("Pumps.DAT"));
    makeList(pumps, {"a", "b", "c"});
    openWindow();
    openList(pumps);
    clickCell(1, 0);
    dialogs.reset();
    ASSERT_TRUE(QFile::remove(pumps));
    typeText(QStringLiteral("typed"));
    auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(cell, nullptr);

    dialogs.confirmAnswers.enqueue(false);
    trigger(QStringLiteral("mnAter"));
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].kind, Kind::Error);
    EXPECT_TRUE(dialogs.shown[0].text.contains(QLatin1String("no longer exists")))
        << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(dialogs.shown[1].text,
              QStringLiteral("The row being typed cannot be stored.\r\nClose without storing it?"));
    ASSERT_EQ(grid()->indexWidget(grid()->currentIndex()), cell);
    EXPECT_EQ(cell->text(), QStringLiteral("typed"));

    dialogs.reset();
    window->close(); // the close box; the question answered Yes
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dialogs.count(Kind::Confirm), 1);
}

// Without the template Glist, New shows the engine's error; the window stays and Open works.
TEST_F(EditorWindowFixture, NewWithoutGlistShowsTheEnginesErrorAndTheWindowGoesOn) {
    const QString glist = folders.databases + QStringLiteral("/Glist");
    ASSERT_TRUE(QFile::remove(glist + QStringLiteral(".DAT")));
    QFile::remove(glist + QStringLiteral(".IDX"));
    makeList(listPath(QStringLiteral("Pumps.DAT")), {"a"});
    openWindow();
    trigger(QStringLiteral("mnNyLista"));
    EXPECT_EQ(dialogs.last(Kind::Error), QStringLiteral("Table 'Glist' does not exist"));
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(list().isOpen());
    EXPECT_EQ(label(), QString());

    openList(listPath(QStringLiteral("Pumps.DAT")));
    EXPECT_EQ(label(), QStringLiteral("(Pumps)"));
    EXPECT_EQ(listRows(), QStringList{"1:a:check a"});
}

} // namespace
} // namespace korvex::test
