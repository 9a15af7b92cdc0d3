// The main menu's Checklists items: the editor opened from the main window, and the checklist
// print of a list file, as main() sets them up.
#include "app/tfmstart.h"
#include "app/windowopeners.h"
#include "checklists/tfmlista.h"
#include "doubles.h"
#include "files.h"
#include "helperprocess.h"
#include "previewwatcher.h"
#include "store/catalogue.h"
#include "store/table.h"
#include "testfolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace korvex;
using app::TfmStart;
using test::ScriptedDialogs;
using Kind = ScriptedDialogs::Kind;

namespace {

// Gives the tests a shown main window over an application folder of their own, with the Glist
// table and the logo in place. Because start is constructed before the constructor body runs, the
// folders and the company name are filled in after the window was given values. The print test
// expects the dialog to open in that later folder and the preview to carry that later name.
class ChecklistsMenu : public ::testing::Test {
protected:
    ChecklistsMenu() {
        // The folders come first because the table, the logo and the lists below are written into
        // them.
        folder.mkdir(QStringLiteral("Databases"));
        folder.mkdir(QStringLiteral("Lists/Standardlists"));
        folder.mkdir(QStringLiteral("Lists/Source lists"));
        values.folders = platform::Folders::fromApplicationFolder(folder.path());
        values.company.name = QStringLiteral("Acme Inspections");
        store::createTableIfMissing(values.folders.databases, store::tables::Glist,
                                    store::layouts::glist());
        // The print needs this picture: PrintRefused removes it and expects an error naming
        // Logo.bmp, and the print test counts it as the one image of the preview.
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        logo.save(values.folders.databases + QStringLiteral("/Logo.bmp"), "BMP");
        // Only the constructed window can give its height, so the value is stored here, before an
        // opener can run.
        values.workAreaHeight = start.workAreaHeight(); // as main() does
        // Without an opener the two Checklists items stay disabled, so this call is what makes
        // them usable in the tests.
        app::installWindowOpeners(start);
        start.show();
    }

    // Finds a menu action by its object name. ASSERT cannot be used in a function that returns a
    // value, so a missing action is recorded together with its name and null is returned.
    QAction* item(const char* name) const {
        auto* a = start.findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    // A list file in the standard lists folder with one row per object.
    QString makeList(const QString& fileName, const QStringList& objects) {
        // standardLists ends in a slash, so the file name follows directly; databases and
        // sourceLists have none and need one added.
        const QString path = values.folders.standardLists + fileName;
        store::createChecklistFile(path, store::layouts::checklistFields().fields);
        // The table object ends with this function, which leaves the file free for the print or
        // for another process to open.
        store::Table t;
        t.setTableName(path);
        t.open();
        for (int i = 0; i < objects.size(); ++i) {
            t.append();
            // Keys count from 1 while the loop counts from 0: {"Valve", "Seal"} gives row 1 with
            // "check Valve" and row 2 with "check Seal".
            t.setValue(QStringLiteral("Key"), i + 1);
            t.setValue(QStringLiteral("Object"), objects[i]);
            t.setValue(QStringLiteral("Check"), QStringLiteral("check ") + objects[i]);
            t.post();
        }
        return path;
    }

    // Opens the editor from the menu and runs work in it while it is up, then closes it.
    void inEditor(const std::function<void(checklists::TfmLista&)>& work) {
        // Stays false when the timer's function stops early, because ASSERT leaves only the lambda
        // and not the test. The check after trigger() then reports it.
        bool ran = false;
        // Queued before trigger(), which does not return while the modal editor is up. The timer
        // fires inside the editor's own event loop, and close() there is what lets trigger()
        // return.
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<checklists::TfmLista*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->parent(), &start);
            work(*editor);
            editor->close();
            ran = true;
        });
        item("mnChecklistaSkapa")->trigger();
        EXPECT_TRUE(ran);
    }

    // The order of these members matters: start is built from doubles and values, so it comes last
    // and is destroyed first, and the folder outlives whatever works in it.
    test::TestFolder folder;
    test::Doubles doubles;
    ScriptedDialogs& dialogs = doubles.dialogs;
    platform::AppValues values;
    TfmStart start{doubles.services(), values};
};

TEST_F(ChecklistsMenu, BothItemsAreOffered) {
    EXPECT_TRUE(item("mnChecklistaSkapa")->isEnabled());
    EXPECT_TRUE(item("mnChecklistaUtskrift")->isEnabled());
}

// The editor is the main window's modal child; what it keeps for the program run (here: that
// source lists were seen) lives on with the main window from one editor to the next.
TEST_F(ChecklistsMenu, CreateEditOpensTheEditorWithTheProgramRunsSession) {
    // The path of the file that the next call makes for the table named Pumps, kept so that it can
    // be removed between the two editors.
    const QString source = values.folders.sourceLists + QStringLiteral("/Pumps.DAT");
    store::createTableIfMissing(values.folders.sourceLists, QStringLiteral("Pumps"),
                                store::layouts::sourceList());
    // Whether the editor offers source lists is read from the visibility of this action.
    auto openSourceOffered = [](checklists::TfmLista& editor) {
        return editor.findChild<QAction*>(QStringLiteral("mnOppnaExempel"))->isVisible();
    };
    // The answers are copied out of the editors, since each editor is closed by the time they are
    // compared.
    bool first = false;
    inEditor([&](checklists::TfmLista& editor) {
        EXPECT_TRUE(editor.isModal());
        first = openSourceOffered(editor);
    });
    // With the only source list gone, a second editor that looked in the folder afresh would not
    // offer the action. Seeing it again shows that the answer was remembered.
    ASSERT_TRUE(QFile::remove(source));
    bool second = false;
    inEditor([&](checklists::TfmLista& editor) { second = openSourceOffered(editor); });
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(dialogs.count(Kind::Error), 0);
}

TEST_F(ChecklistsMenu, PrintShowsThePickedListAndForgetsItsName) {
    const QString pumps = makeList(QStringLiteral("Pumps.DAT"), {"Valve", "Seal"});
    // The scripted file dialog takes its answer from this queue; with nothing queued it behaves as
    // cancelled.
    dialogs.fileAnswers.enqueue(pumps);
    test::PreviewWatcher preview;
    item("mnChecklistaUtskrift")->trigger();

    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_EQ(dialogs.fileRequests[0].folder, values.folders.standardLists);
    EXPECT_EQ(dialogs.fileRequests[0].filter, QStringLiteral("Checklists (*.DAT *.dat)"));
    ASSERT_EQ(preview.shown, 1);
    // The heading shows the list's name without .DAT and the company from values, and both text
    // columns of a row are expected.
    for (const char* text : {"Checklist", "Pumps", "Acme Inspections", "Item", "checked", "Valve",
                             "check Valve", "Seal", "______________"})
        EXPECT_TRUE(preview.texts.contains(QLatin1String(text))) << text;
    // The rows come in the order they were made. indexOf() gives -1 for a text that is not there,
    // but the loop above has already checked that both are.
    EXPECT_LT(preview.texts.indexOf(QStringLiteral("Valve")),
              preview.texts.indexOf(QStringLiteral("Seal")));
    EXPECT_EQ(preview.images.size(), 1);
    // A successful print clears the dialog's file name, whereas a refused one keeps it, as
    // PrintRefused checks.
    EXPECT_EQ(start.OpenDialogUtlista.fileName, QString());
    EXPECT_EQ(dialogs.count(Kind::Error), 0);
    // The print let go of the file: an editor may have it now.
    store::Table t;
    t.setTableName(pumps);
    t.setOpenMode(store::Table::OpenMode::Exclusive);
    EXPECT_NO_THROW(t.open());
}

TEST_F(ChecklistsMenu, CancellingThePrintDialogPrintsNothing) {
    test::PreviewWatcher preview;
    item("mnChecklistaUtskrift")->trigger();
    EXPECT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_EQ(preview.shown, 0);
    // The number of boxes shown equals the number of file dialogs, so neither an error nor a
    // question came up.
    EXPECT_EQ(dialogs.shown.size(), dialogs.count(Kind::OpenFile));
}

enum class Obstacle { HeldByAnotherProcess, NoLogo };

// Runs the refused print once for each Obstacle, on the folders, list and menu of ChecklistsMenu.
class PrintRefused : public ChecklistsMenu, public ::testing::WithParamInterface<Obstacle> {};

// The error is shown, nothing is previewed, and the dialog offers the same file next time.
TEST_P(PrintRefused, ShowsTheErrorAndKeepsTheFileName) {
    const QString pumps = makeList(QStringLiteral("Pumps.DAT"), {"Valve"});
    // Declared outside the branch so that the other process keeps the list open through both
    // attempts; it stays empty in the NoLogo case.
    std::unique_ptr<test::HelperProcess> editor;
    if (GetParam() == Obstacle::HeldByAnotherProcess) {
        editor = std::make_unique<test::HelperProcess>(
            QStringList{QStringLiteral("open"), QStringLiteral("exclusive"),
                        values.folders.standardLists, QStringLiteral("Pumps.DAT")});
        // The print must not start before the helper really holds the file, so the test waits for
        // its report.
        ASSERT_EQ(editor->waitFor(QStringLiteral("OPEN")), QStringLiteral("OPEN"));
    } else {
        ASSERT_TRUE(QFile::remove(values.folders.databases + QStringLiteral("/Logo.bmp")));
    }
    // One answer for two attempts: the first picks the list, the second finds the queue empty and
    // is cancelled.
    dialogs.fileAnswers.enqueue(pumps);
    test::PreviewWatcher preview;
    item("mnChecklistaUtskrift")->trigger();
    EXPECT_EQ(preview.shown, 0);
    ASSERT_EQ(dialogs.count(Kind::Error), 1);
    if (GetParam() == Obstacle::NoLogo)
        EXPECT_TRUE(dialogs.last(Kind::Error).contains(QStringLiteral("Logo.bmp")));
    else
        EXPECT_TRUE(dialogs.last(Kind::Error).contains(QStringLiteral("Pumps")))
            << dialogs.last(Kind::Error).toStdString();
    EXPECT_EQ(start.OpenDialogUtlista.fileName, pumps);

    item("mnChecklistaUtskrift")->trigger(); // cancelled this time
    // The name kept after the refusal is handed to the next dialog as its starting choice.
    EXPECT_EQ(dialogs.fileRequests.last().fileName, pumps);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, PrintRefused,
                         ::testing::Values(Obstacle::HeldByAnotherProcess, Obstacle::NoLogo));

enum class ReadOnlyPart { ListFile, ListsFolder, DatabasesFolder };

// Runs the print with the list file, its folder or the Databases folder made read-only in turn.
class PrintReadOnly : public ChecklistsMenu, public ::testing::WithParamInterface<ReadOnlyPart> {};

// The print only reads: a list it may not change prints all the same, and stays as it was.
TEST_P(PrintReadOnly, PrintsTheListAndChangesNothing) {
    const QString pumps = makeList(QStringLiteral("Pumps.DAT"), {"Valve", "Seal"});
    const QString part = GetParam() == ReadOnlyPart::ListFile      ? pumps
                         : GetParam() == ReadOnlyPart::ListsFolder ? values.folders.standardLists
                                                                   : values.folders.databases;
    // Protected before the snapshot, so that the protection itself is part of both snapshots. It
    // is lifted when the test ends, before the fixture removes the folder.
    const test::ReadOnlyPath readOnly(part);
    const auto before = test::snapshot(folder.path());
    dialogs.fileAnswers.enqueue(pumps);
    test::PreviewWatcher preview;
    item("mnChecklistaUtskrift")->trigger();
    EXPECT_EQ(dialogs.count(Kind::Error), 0) << dialogs.last(Kind::Error).toStdString();
    ASSERT_EQ(preview.shown, 1);
    EXPECT_TRUE(preview.texts.contains(QStringLiteral("Seal")));
    // Comparing the whole application folder also catches a file left beside the list or in
    // Databases, not just a change to the list.
    EXPECT_EQ(test::snapshot(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Parts, PrintReadOnly,
                         ::testing::Values(ReadOnlyPart::ListFile, ReadOnlyPart::ListsFolder,
                                           ReadOnlyPart::DatabasesFolder));

} // namespace
