/*
 * Drives a ListEditor without a window. A test queues the answers the dialogs will give, calls a
 * command such as openList() or saveAs(), and then checks the texts shown, the editor's state and
 * label, and the files on disk. The editor works on the fixture's own table, so a test types into
 * rows directly and the editor sees them. Answers must be queued before the command that asks, in
 * the order of its questions; a file dialog with no answer queued counts as cancelled.
 */
#include "../store/helperprocess.h"
#include "checklists/listeditor.h"
#include "files.h"
#include "listfixture.h"
#include "scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace korvex::test {
namespace {

using checklists::ListEditor;
using store::Table;
using test::ScriptedDialogs;
using Kind = ScriptedDialogs::Kind;
using State = ListEditor::ListState;
using Nav = ListEditor::NavigatorButton;

// Compared letter for letter with the dialog's text, line break included. A file that is missing
// gives the same text as one that is held.
const QString HeldElsewhere = QStringLiteral(
    "The list is opened by another user.\r\n(It kan only be edited by one user at the time).");

class EditorTest : public ListFolderFixture {
protected:
    // New list with these objects in this order (each copy goes in front of the last one).
    void newListWith(const QStringList& objects) {
        editor->newList();
        // Goes from the back because each new row lands in front: for {"a", "b"}, b is added first
        // and a then goes before it, which gives the rows 1:a, 2:b.
        for (auto it = objects.crbegin(); it != objects.crend(); ++it) {
            list.append();
            // If append() has left the table in Browse, a value can only be set after edit().
            if (list.state() == Table::State::Browse)
                list.edit();
            list.setValue(f::Object, *it);
            list.post();
        }
    }

    // With a list open, openList() first asks whether to save it, and the answer queued here is
    // no. A test that needs another answer has to queue its own and call openList() itself.
    void openFile(const QString& path) {
        dialogs.fileAnswers.enqueue(path);
        if (list.isOpen())
            dialogs.confirmAnswers.enqueue(false); // "Save the list?"
        editor->openList();
    }

    void saveAs(const QString& path) {
        dialogs.fileAnswers.enqueue(path);
        editor->saveAs();
    }

    // The rows of the scratch list, read through a handle of its own.
    static QStringList scratchRows() {
        // A second handle on the same table in memory leaves the cursor and state of the editor's
        // table alone, and still works when that table has moved on to a file.
        Table t;
        t.setDatabaseName(store::MemoryDatabase);
        t.setTableName(store::tables::Templist);
        t.setIndexName(QStringLiteral("Key"));
        t.open();
        return rowsOf(t);
    }

    ScriptedDialogs dialogs;
    Table list;
    // Declared last so that it is destroyed first, while the table and the dialogs it works with
    // still exist.
    std::unique_ptr<ListEditor> editor =
        std::make_unique<ListEditor>(list, dialogs, folders, session);
};

TEST_F(EditorTest, SaveAsOfANewListProposesNoNameAndCancellingClearsTheEditedFlag) {
    newListWith({"a"});
    EXPECT_EQ(editor->label(), QStringLiteral("(New list)"));
    // Sets the edited flag, so that its clearing by the cancelled Save as can be seen below.
    editor->navigatorClick(Nav::Edit);
    EXPECT_TRUE(editor->edited());

    editor->saveAs(); // cancelled
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_EQ(dialogs.fileRequests[0].fileName, QStringLiteral("NoName.DAT"));
    EXPECT_EQ(dialogs.fileRequests[0].folder, folders.standardLists);
    EXPECT_EQ(dialogs.fileRequests[0].filter, QStringLiteral("Checklists (*.DAT *.dat)"));
    // The flag goes although nothing was saved, but the list stays a new one. That is why closing
    // asks one question here and not the two it asks when edits are pending.
    EXPECT_FALSE(editor->edited());
    EXPECT_EQ(editor->listState(), State::NewList);

    // Closing then asks about the new list only.
    dialogs.reset();
    dialogs.confirmAnswers.enqueue(false);
    EXPECT_TRUE(editor->closeRequested());
    EXPECT_EQ(dialogs.count(Kind::Confirm), 1);
    EXPECT_EQ(dialogs.last(Kind::Confirm), QStringLiteral("Save the list?"));
}

// The scratch list itself is called Templist, so a saved list may not take that exact name. The
// comparison heeds case.
TEST_F(EditorTest, TemplistIsRefusedTemplistInLowerCaseIsNot) {
    newListWith({"a"});
    editor->navigatorClick(Nav::Edit);
    saveAs(listPath(QStringLiteral("Templist.DAT")));
    EXPECT_EQ(dialogs.last(Kind::Information), QStringLiteral("Invalid name, please change."));
    EXPECT_FALSE(QFile::exists(listPath(QStringLiteral("Templist.DAT"))));
    EXPECT_EQ(editor->listState(), State::NewList);
    // A refusal must leave the editor as it was, so the same list can be saved under another name
    // straight afterwards.
    EXPECT_TRUE(editor->edited());

    saveAs(listPath(QStringLiteral("templist.DAT")));
    EXPECT_EQ(editor->label(), QStringLiteral("(templist)"));
    EXPECT_EQ(rowsOfFile(listPath(QStringLiteral("templist.DAT"))), (QStringList{"1:a"}));
}

TEST_F(EditorTest, SaveAsWithoutANameBeforeTheExtensionAsksForOne) {
    newListWith({"a"});
    // Without its extension this name is empty, so there would be nothing to call the list or its
    // index.
    saveAs(listPath(QStringLiteral(".DAT")));
    EXPECT_EQ(dialogs.last(Kind::Information),
              QStringLiteral("The list needs a name before \".DAT\". The list was not saved."));
    EXPECT_FALSE(QFile::exists(listPath(QStringLiteral(".DAT"))));
    EXPECT_EQ(editor->listState(), State::NewList);
}

TEST_F(EditorTest, SaveAsPumpsMakesTheFileAndTheScratchListKeepsItsRows) {
    newListWith({"a", "b"});
    list.first();
    list.edit();
    list.setValue(f::Interval, QStringLiteral("weekly"));
    list.setValue(f::Check, QStringLiteral("oil"));
    // Row 1 is still being edited here, so saveAs() has to store it before it copies. Its Check
    // text "oil" reaches the file, while Interval is left null there.
    saveAs(listPath(QStringLiteral("Pumps.DAT")));

    EXPECT_EQ(editor->label(), QStringLiteral("(Pumps)"));
    EXPECT_EQ(editor->listState(), State::FileList);
    // The same table object has moved from the scratch list to the new file.
    EXPECT_EQ(QFileInfo(list.filePath()).fileName(), QStringLiteral("Pumps.DAT"));
    EXPECT_TRUE(QFile::exists(listPath(QStringLiteral("Pumps.IDX"))));
    EXPECT_EQ(list.defs().indexes.size(), 1);
    // The index carries the name of the file without its extension, and code that opens the list
    // has to ask for it by that name.
    EXPECT_EQ(list.defs().indexes.value(0).name, QStringLiteral("Pumps"));
    EXPECT_EQ(list.defs().indexes.value(0).fields, QStringList{QStringLiteral("Key")});
    EXPECT_EQ(rowsOf(list), (QStringList{"1:a", "2:b"}));
    list.first();
    EXPECT_EQ(list.text(f::Check), QStringLiteral("oil"));
    EXPECT_TRUE(list.isNull(f::Interval));
    // Save as copies the rows and does not move them, so the scratch list still has both.
    EXPECT_EQ(scratchRows(), (QStringList{"1:a", "2:b"}));
}

// The window shows a long copy's progress from these reports.
TEST_F(EditorTest, SaveAsReportsItsCopyFromNothingToEveryRow) {
    QStringList objects;
    for (int i = 1; i <= 150; ++i)
        objects << QString::number(i);
    makeList(listPath(QStringLiteral("Pumps.DAT")), objects);
    openFile(listPath(QStringLiteral("Pumps.DAT")));
    QList<QPair<int, int>> reports;
    // The lambda writes to a local list while the connection lasts as long as the editor, so no
    // copy may start after this test's body has ended.
    QObject::connect(editor.get(), &ListEditor::copying, [&](int done, int total) {
        reports.append({done, total});
    });
    saveAs(listPath(QStringLiteral("Copy.DAT")));
    // At least the start, one step between and the end. The reports may skip rows, but each must
    // be higher than the one before.
    ASSERT_GE(reports.size(), 3);
    EXPECT_EQ(reports.first(), qMakePair(0, 150));
    EXPECT_EQ(reports.last(), qMakePair(150, 150));
    for (qsizetype i = 1; i < reports.size(); ++i)
        EXPECT_GT(reports[i].first, reports[i - 1].first);
    EXPECT_EQ(list.recordCount(), 150); // the copy, open in the editor
}

TEST_F(EditorTest, SaveAsReplacesAnotherExistingList) {
    makeList(listPath(QStringLiteral("Other.DAT")), {"x", "y", "z"});
    newListWith({"a"});
    // The old list has three rows and the new one has one, so any row left over from the old file
    // would show in the result.
    saveAs(listPath(QStringLiteral("Other.DAT")));
    EXPECT_EQ(editor->label(), QStringLiteral("(Other)"));
    EXPECT_EQ(rowsOfFile(listPath(QStringLiteral("Other.DAT"))), (QStringList{"1:a"}));
}

TEST_F(EditorTest, CancellingOpenLeavesNoListOpenAndTheLabelAsItWas) {
    makeList(listPath(QStringLiteral("Pumps.DAT")), {"x"});
    openFile(listPath(QStringLiteral("Pumps.DAT")));
    EXPECT_EQ(editor->label(), QStringLiteral("(Pumps)"));

    dialogs.confirmAnswers.enqueue(false);
    // Only the question about saving has an answer, so the file dialog that follows is cancelled.
    // By then the open list has been closed, and it is not opened again.
    editor->openList();
    EXPECT_EQ(dialogs.last(Kind::Confirm), QStringLiteral("Save the list?"));
    EXPECT_EQ(editor->listState(), State::Closed);
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(editor->label(), QStringLiteral("(Pumps)"));
}

TEST_F(EditorTest, AListHeldByAnotherProcessOrMissingIsRefusedUntilItIsFree) {
    makeList(listPath(QStringLiteral("Pumps.DAT")), {"x"});
    openFile(listPath(QStringLiteral("Missing.DAT")));
    EXPECT_EQ(dialogs.last(Kind::Information), HeldElsewhere);
    EXPECT_EQ(editor->listState(), State::Closed);
    EXPECT_EQ(editor->label(), QString());

    {
        // The other process holds the file only as long as this block lasts, so the same
        // openFile() call fails inside it and works after it.
        HelperProcess other({QStringLiteral("open"), QStringLiteral("exclusive"),
                             folders.standardLists, QStringLiteral("Pumps.DAT")});
        ASSERT_EQ(other.waitFor(QStringLiteral("OPEN")), QStringLiteral("OPEN"));
        // Clears the message from the missing file, which has the same text and would otherwise
        // satisfy the check below.
        dialogs.reset();
        openFile(listPath(QStringLiteral("Pumps.DAT")));
        EXPECT_EQ(dialogs.last(Kind::Information), HeldElsewhere);
        EXPECT_FALSE(list.isOpen());
    }
    openFile(listPath(QStringLiteral("Pumps.DAT")));
    EXPECT_TRUE(list.isOpen());
    EXPECT_EQ(editor->label(), QStringLiteral("(Pumps)"));
}

TEST_F(EditorTest, ClosingWithAnUnsavedNewListAsksTwiceAndStaysOnYes) {
    editor->newList();
    editor->navigatorClick(Nav::Insert);
    // The answers go to the questions in order: no to saving the list, then yes to saving the
    // edits. That yes keeps the window open so the user can pick a save command; only no to both
    // lets it close.
    dialogs.confirmAnswers << false << true;
    EXPECT_FALSE(editor->closeRequested());
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Save the list?"));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("Save edits?\n\rSelect Save or Save as"));

    dialogs.reset();
    dialogs.confirmAnswers << false << false;
    EXPECT_TRUE(editor->closeRequested());
}

TEST_F(EditorTest, DeleteAsksAndRemovesBothFiles) {
    makeList(listPath(QStringLiteral("Pumps.DAT")), {"x"});
    openFile(listPath(QStringLiteral("Pumps.DAT")));
    // No answer is queued, so this relies on the scripted dialogs taking an unanswered confirm as
    // yes.
    editor->deleteList();
    EXPECT_EQ(dialogs.last(Kind::Confirm), QStringLiteral("Delete Pumps.DAT?"));
    EXPECT_FALSE(QFile::exists(listPath(QStringLiteral("Pumps.DAT"))));
    EXPECT_FALSE(QFile::exists(listPath(QStringLiteral("Pumps.IDX"))));
    EXPECT_EQ(editor->label(), QString());
    EXPECT_EQ(editor->listState(), State::Closed);
}

// A command that needs an open list, with the text it shows when there is none.
struct NoListCase {
    void (ListEditor::*command)();
    QString message;
};

class EditorWithoutList : public EditorTest, public ::testing::WithParamInterface<NoListCase> {};

// Calling through a member pointer needs the plain pointer from get(), since unique_ptr has no ->*
// operator.
TEST_P(EditorWithoutList, SaysSo) {
    (editor.get()->*GetParam().command)();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, Kind::Message);
    EXPECT_EQ(dialogs.shown[0].text, GetParam().message);
}

// The texts differ in small ways, down to the space at the end of the first, and are compared
// exactly.
INSTANTIATE_TEST_SUITE_P(Commands, EditorWithoutList,
                         ::testing::Values(NoListCase{&ListEditor::save, "No open list "},
                                           NoListCase{&ListEditor::saveAs, "No list opened"},
                                           NoListCase{&ListEditor::deleteList, "No open list"}));

TEST_F(EditorTest, NewKeepsAnOpenNewListAndSavesAndClosesAFileList) {
    newListWith({"a"});
    // A second New must not empty the list being made: its row is still there afterwards.
    editor->newList();
    EXPECT_EQ(dialogs.last(Kind::Information), QStringLiteral("New list exists and is open."));
    EXPECT_EQ(rowsOf(list), QStringList{"1:a"});

    makeList(listPath(QStringLiteral("Pumps.DAT")), {"x"});
    openFile(listPath(QStringLiteral("Pumps.DAT")));
    list.edit();
    list.setValue(f::Object, QStringLiteral("typed"));
    // The row being typed has not been posted, so newList() has to store it before it closes the
    // file. No question is asked, only the message that it was done.
    editor->newList();
    EXPECT_EQ(dialogs.last(Kind::Information), QStringLiteral("Open list is saved and closed."));
    EXPECT_EQ(editor->listState(), State::NewList);
    // The new list starts empty; the row "a" of the earlier one does not come back.
    EXPECT_EQ(rowsOf(list), QStringList());
    EXPECT_EQ(rowsOfFile(listPath(QStringLiteral("Pumps.DAT"))), QStringList{"1:typed"});
}

// Before the first Open a saved list is opened shared; the first Open asks for exclusive use,
// and lists that Save as opens afterwards are held exclusively too.
TEST_F(EditorTest, TheExclusiveRequestStaysAfterTheFirstOpen) {
    // Tries a shared open through a separate table. It fails with a DbError while the editor holds
    // the file exclusively, so the result tells how the editor opened it.
    auto sharedOpenWorks = [](const QString& path) {
        Table other;
        other.setTableName(path);
        try {
            other.open();
            return true;
        } catch (const store::DbError&) {
            return false;
        }
    };
    newListWith({"a"});
    saveAs(listPath(QStringLiteral("Before.DAT")));
    // No Open has happened yet, so Save as has left its file shared.
    EXPECT_TRUE(sharedOpenWorks(listPath(QStringLiteral("Before.DAT"))));

    openFile(listPath(QStringLiteral("Before.DAT")));
    saveAs(listPath(QStringLiteral("After.DAT")));
    EXPECT_EQ(editor->label(), QStringLiteral("(After)"));
    // After.DAT was opened by Save as and not by Open, so the exclusive mode must have been kept
    // from the Open before it.
    EXPECT_FALSE(sharedOpenWorks(listPath(QStringLiteral("After.DAT"))));
}

TEST_F(EditorTest, OpenSourceIsOfferedOnceASourceListWasSeen) {
    EXPECT_FALSE(editor->openSourceVisible());
    // An empty list is enough; what counts is that the file is there.
    makeList(folders.sourceLists + QStringLiteral("/Pumps.dat"), {});
    EXPECT_TRUE(ListEditor(list, dialogs, folders, session).openSourceVisible());
    QDir(folders.sourceLists).removeRecursively();
    // This editor is a new one and the folder is gone, so the earlier sighting must have been
    // remembered outside the editor that made it.
    EXPECT_TRUE(ListEditor(list, dialogs, folders, session).openSourceVisible());
}

// --- mended faults ---

// Save as onto the open list's own file would delete the rows it is about to copy.
TEST_F(EditorTest, SaveAsOntoTheOpenListsOwnFileActsAsSave) {
    makeList(listPath(QStringLiteral("Pumps.DAT")), {"x", "y"});
    openFile(listPath(QStringLiteral("Pumps.DAT")));
    editor->navigatorClick(Nav::Edit);
    list.setValue(f::Object, QStringLiteral("typed"));
    // The name differs from the open file only in case, and has to be recognised as the same list.
    // The label keeps the old spelling.
    saveAs(listPath(QStringLiteral("pumps.dat")));
    EXPECT_EQ(editor->listState(), State::FileList);
    EXPECT_FALSE(editor->edited());
    EXPECT_EQ(editor->label(), QStringLiteral("(Pumps)"));
    // The list was opened exclusively, so it has to be closed before another handle can read the
    // file.
    list.close();
    EXPECT_EQ(rowsOfFile(listPath(QStringLiteral("Pumps.DAT"))), (QStringList{"1:typed", "2:y"}));
    EXPECT_EQ(dialogs.count(Kind::Error), 0);
}

// What keeps the old list from being deleted: either of its two files being read-only, or another
// program having it open.
enum class Obstacle { ReadOnlyData, ReadOnlyIndex, HeldByAnotherProcess };

class SaveAsReplace : public EditorTest, public ::testing::WithParamInterface<Obstacle> {};

// An old list that cannot be deleted is not replaced, and nothing changes.
TEST_P(SaveAsReplace, IsRefusedWhenTheOldFilesCannotGo) {
    const QString other = listPath(QStringLiteral("Other.DAT"));
    makeList(other, {"x", "y"});
    // Declared outside the if so that the other process keeps the file open until the test ends.
    std::unique_ptr<HelperProcess> holder;
    if (GetParam() == Obstacle::HeldByAnotherProcess) {
        holder = std::make_unique<HelperProcess>(QStringList{
            QStringLiteral("open"), QStringLiteral("shared"), folders.standardLists, "Other.DAT"});
        ASSERT_EQ(holder->waitFor(QStringLiteral("OPEN")), QStringLiteral("OPEN"));
    } else {
        const QString file =
            listPath(GetParam() == Obstacle::ReadOnlyData ? QStringLiteral("Other.DAT")
                                                          : QStringLiteral("Other.IDX"));
        // On Unix a read-only file can still be deleted when its folder is writable, so the
        // refusal needs a check of the file itself.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    }
    // Taken after the obstacle is in place. The folder must match it exactly later, so removing
    // just the one file that could be deleted would also fail the test.
    const auto before = snapshot(folders.standardLists);
    newListWith({"a"});
    editor->navigatorClick(Nav::Edit);
    saveAs(other);

    EXPECT_TRUE(dialogs.last(Kind::Information).contains(QDir::toNativeSeparators(other)))
        << dialogs.last(Kind::Information).toStdString();
    EXPECT_EQ(snapshot(folders.standardLists), before);
    EXPECT_EQ(editor->listState(), State::NewList);
    EXPECT_EQ(editor->label(), QStringLiteral("(New list)"));
    EXPECT_TRUE(editor->edited());
    // The new list must still be open with its row, so the user can save it under another name.
    EXPECT_EQ(rowsOf(list), QStringList{"1:a"});
}

INSTANTIATE_TEST_SUITE_P(Obstacles, SaveAsReplace,
                         ::testing::Values(Obstacle::ReadOnlyData, Obstacle::ReadOnlyIndex,
                                           Obstacle::HeldByAnotherProcess));

// A Save as that fails on the way leaves the list open with its rows, not closed.
TEST_F(EditorTest, SaveAsIntoAReadOnlyFolderKeepsTheListOpen) {
    newListWith({"a", "b"});
    const QString lists = folders.standardLists;
    // Without write permission no file can be created in the folder, though it can still be
    // entered and read.
    QFile::setPermissions(lists, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    saveAs(listPath(QStringLiteral("Pumps.DAT")));
    // Given back before the checks, so that the folder can be cleaned up whatever their outcome.
    QFile::setPermissions(lists,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(dialogs.count(Kind::Error), 1);
    EXPECT_FALSE(QFile::exists(listPath(QStringLiteral("Pumps.DAT"))));
    EXPECT_EQ(editor->listState(), State::NewList);
    // The rows are read through the editor's own table, which shows that the failed copy left it
    // on the scratch list.
    EXPECT_EQ(rowsOf(list), (QStringList{"1:a", "2:b"}));
}

// Closing the window keeps a row being typed, as leaving the row would.
TEST_F(EditorTest, ClosingKeepsTheRowBeingTyped) {
    makeList(listPath(QStringLiteral("Pumps.DAT")), {"x"});
    openFile(listPath(QStringLiteral("Pumps.DAT")));
    list.edit();
    list.setValue(f::Object, QStringLiteral("typed"));
    dialogs.reset();
    // A list from a file is closed without a question, so the typed row has to be stored silently.
    EXPECT_TRUE(editor->closeRequested());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    list.close();
    EXPECT_EQ(rowsOfFile(listPath(QStringLiteral("Pumps.DAT"))), QStringList{"1:typed"});
}

// After Delete of the new list there is nothing left to save.
TEST_F(EditorTest, ClosingAfterDeletingTheNewListAsksNothing) {
    newListWith({"a"});
    editor->deleteList();
    // A new list has no file, so the question names the scratch list, without an extension.
    EXPECT_EQ(dialogs.last(Kind::Confirm), QStringLiteral("Delete Templist?"));
    dialogs.reset();
    EXPECT_TRUE(editor->closeRequested());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

} // namespace
} // namespace korvex::test
