// Schedules > Inspections opens the "Inspections" window as main() sets the menu up.
#include "app/tfmstart.h"
#include "app/windowopeners.h"
#include "doubles.h"
#include "store/catalogue.h"
#include "testfolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

using namespace korvex;
using app::TfmStart;
using Kind = test::ScriptedDialogs::Kind;

namespace {

// Sets up the main window with its openers but makes no table, so each test decides whether
// Schedule exists. The Inspections window opens only when it does.
class InspectionsMenu : public ::testing::Test {
protected:
    InspectionsMenu() {
        folder.mkdir(QStringLiteral("Databases"));
        folder.mkdir(QStringLiteral("Lists/Standardlists"));
        values.folders = platform::Folders::fromApplicationFolder(folder.path());
        app::installWindowOpeners(start);
        start.show();
    }

    QAction* item() const { return start.findChild<QAction*>(QStringLiteral("mnInspections")); }

    test::TestFolder folder;
    test::Doubles doubles;
    platform::AppValues values;
    TfmStart start{doubles.services(), values};
};

TEST_F(InspectionsMenu, OpensTheWindowOverTheMainWindowAndMakesTheTables) {
    store::createTableIfMissing(values.folders.databases, store::tables::Schedule,
                                store::layouts::schedule());
    ASSERT_TRUE(item());
    EXPECT_EQ(item()->text(), QStringLiteral("Inspections"));
    EXPECT_TRUE(item()->isEnabled());
    // The title and the owner are copied out while the window is up, because it is closed before
    // they are compared.
    QString seen;
    QWidget* owner = nullptr;
    // Queued first, since trigger() is held by the modal window until this function closes it from
    // inside that window's event loop.
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        seen = window->windowTitle();
        owner = window->parentWidget();
        window->close();
    });
    item()->trigger();
    EXPECT_EQ(seen, QStringLiteral("Inspections"));
    EXPECT_EQ(owner, &start);
    // The test made only Schedule, so this file can only come from opening the window.
    EXPECT_TRUE(QFile::exists(values.folders.databases + QStringLiteral("/Inspections.DAT")));
}

TEST_F(InspectionsMenu, WithoutScheduleItSaysWhyAndOpensNothing) {
    // No timer waits to close a window here: trigger() has to come back by itself after the error
    // box.
    item()->trigger();
    EXPECT_EQ(doubles.dialogs.count(Kind::Error), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
