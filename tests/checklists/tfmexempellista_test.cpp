// The source list window beside the checklist editor on the offscreen platform.
#include "checklists/sourcelist.h"
#include "files.h"
#include "modalsteps.h"
#include "platform/helptopic.h"
#include "platform/qtdialogs.h"
#include "windowfixture.h"
#include "windowtest.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace korvex::test {
namespace {

class SourceWindow : public EditorWindowFixture {
protected:
    checklists::TfmExempellista* source() const { return window->sourceWindow(); }
    QTableView* sourceGrid() const {
        auto* g = source()->findChild<QTableView*>(QStringLiteral("gdExempel"));
        EXPECT_NE(g, nullptr);
        return g;
    }
    static void settle() {
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
    }
    // Lists > Open source; the source list dialog, when it comes, gives answer (empty: cancel).
    void openSource(const QString& answer = QString()) {
        if (!answer.isEmpty())
            dialogs.fileAnswers.enqueue(answer);
        trigger(QStringLiteral("mnOppnaExempel"));
        settle();
        // The offscreen platform does not always activate a window shown again; a desktop's
        // window manager does.
        if (source()->isVisible() && !source()->isActiveWindow()) {
            QApplication::setActiveWindow(source());
            settle();
        }
    }
    int sourceDialogs() const {
        int n = 0;
        for (const platform::FileRequest& r : dialogs.fileRequests)
            n += r.folder == folders.sourceLists;
        return n;
    }
    // A double click on a row of the source grid, through the window system as a user's would
    // come, so a window blocked by the editor would not get it.
    void doubleClickSource(int row) {
        QTableView* g = sourceGrid();
        const QPoint at =
            g->viewport()->mapTo(source(), g->visualRect(g->model()->index(row, 1)).center());
        QTest::mouseDClick(source()->windowHandle(), Qt::LeftButton, {}, at);
        settle();
    }
};

TEST_F(SourceWindow, MadeHiddenShownBelowTheEditorAndKeptThere) {
    const QString file = makeSource(QStringLiteral("Pumps.DAT"), {"oil", "filter"});
    openWindow();
    ASSERT_NE(source(), nullptr);
    EXPECT_FALSE(source()->isVisible());
    EXPECT_EQ(source()->windowTitle(), QStringLiteral("Source list"));
    EXPECT_EQ(platform::helpTopic(source()), 9);

    openSource(file);
    ASSERT_TRUE(source()->isVisible());
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_EQ(dialogs.fileRequests[0].folder, folders.sourceLists);
    EXPECT_EQ(dialogs.fileRequests[0].filter, QStringLiteral("Sorce lists(*.DAT) (*.DAT *.dat)"));
    EXPECT_EQ(source()->frameGeometry(), QRect(0, 342, 1024, 342));

    auto* panel = source()->findChild<QLabel*>(QStringLiteral("Panel1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(), QStringLiteral("Source list"));
    EXPECT_EQ(panel->height(), 25);
    EXPECT_EQ(panel->width(), source()->width());
    EXPECT_TRUE(panel->font().bold());
    EXPECT_EQ(panel->font().pixelSize(), 16);
    QTableView* g = sourceGrid();
    EXPECT_EQ(g->toolTip(), QStringLiteral("Doubleclick to copy"));
    EXPECT_EQ(g->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Interval"));
    EXPECT_EQ(g->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Check"));
    EXPECT_EQ(g->model()->rowCount(), 2);
    EXPECT_EQ(g->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(g->geometry().bottom(), source()->height() - 1);

    source()->move(100, 40);
    settle();
    EXPECT_EQ(source()->frameGeometry(), QRect(0, 342, 1024, 342));
    source()->resize(300, 100);
    settle();
    EXPECT_EQ(source()->frameGeometry(), QRect(0, 342, 1024, 342));

    source()->findChild<QAction*>(QStringLiteral("Hjlp1"))->trigger();
    EXPECT_EQ(help.requests, QStringList{QStringLiteral("topic IDH_Sourcelists")});
}

TEST_F(SourceWindow, ADoubleClickIntoAnEmptyListGivesRowOne) {
    const QString file = makeSource(QStringLiteral("Pumps.DAT"), {"oil", "filter"});
    openWindow();
    trigger(QStringLiteral("mnNyLista"));
    openSource(file);
    doubleClickSource(1);
    EXPECT_EQ(listRows(), QStringList{"1::filter"});
    EXPECT_EQ(label(), QStringLiteral("(New list)"));
}

// With the editor on the second of three rows, copies go in front of it, the last one first.
TEST_F(SourceWindow, CopiesGoInFrontOfTheEditorsCurrentRow) {
    makeList(listPath(QStringLiteral("Fans.DAT")), {"a", "b", "c"});
    const QString file = makeSource(QStringLiteral("Pumps.DAT"), {"oil", "filter"});
    openWindow();
    openList(listPath(QStringLiteral("Fans.DAT")));
    clickCell(1, 0);
    openSource(file);
    doubleClickSource(0);
    doubleClickSource(1);
    EXPECT_EQ(listRows(),
              (QStringList{"1:a:check a", "2::filter", "3::oil", "4:b:check b", "5:c:check c"}));
    EXPECT_EQ(grid()->currentIndex().row(), 1);
    EXPECT_FALSE(window->editor().edited());
}

// Without an open list, and after the editor's Open was cancelled, nothing is copied.
TEST_F(SourceWindow, NoListOpen) {
    const QString file = makeSource(QStringLiteral("Pumps.DAT"), {"oil"});
    openWindow();
    openSource(file);
    doubleClickSource(0);
    EXPECT_EQ(dialogs.last(Kind::Message), QStringLiteral("No list open"));

    trigger(QStringLiteral("mnNyLista"));
    dialogs.confirmAnswers.enqueue(false); // "Save the list?"
    trigger(QStringLiteral("mnBefintligLista"));
    dialogs.reset();
    doubleClickSource(0);
    EXPECT_EQ(dialogs.last(Kind::Message), QStringLiteral("No list open"));
    EXPECT_FALSE(list().isOpen());
}

// Exit closes the source list, so Open source asks again; the close box only hides the window.
TEST_F(SourceWindow, ExitThenOpenSourceAsksAgainTheCloseBoxDoesNot) {
    const QString file = makeSource(QStringLiteral("Pumps.DAT"), {"oil"});
    openWindow();
    openSource(file);
    source()->close();
    EXPECT_FALSE(source()->isVisible());
    openSource();
    EXPECT_TRUE(source()->isVisible());
    EXPECT_EQ(sourceDialogs(), 1);
    EXPECT_EQ(sourceGrid()->model()->rowCount(), 1);

    source()->findChild<QAction*>(QStringLiteral("mnAter"))->trigger();
    EXPECT_FALSE(source()->isVisible());
    EXPECT_FALSE(source()->source().isOpen());
    openSource(file);
    EXPECT_EQ(sourceDialogs(), 2);
    EXPECT_TRUE(source()->source().isOpen());
}

// A cancelled source list dialog is not asked again at once, only when the window is
// activated anew.
TEST_F(SourceWindow, ACancelledDialogComesBackAtTheNextActivation) {
    const QString file = makeSource(QStringLiteral("Pumps.DAT"), {"oil"});
    openWindow();
    openSource();
    EXPECT_EQ(sourceDialogs(), 1);
    EXPECT_EQ(sourceGrid()->model()->rowCount(), 0);
    QApplication::setActiveWindow(window.get());
    settle();
    EXPECT_EQ(sourceDialogs(), 1);
    dialogs.fileAnswers.enqueue(file);
    QApplication::setActiveWindow(source());
    settle();
    EXPECT_EQ(sourceDialogs(), 2);
    EXPECT_EQ(sourceGrid()->model()->rowCount(), 1);
}

// The editor runs modally, as from the main menu; the source list window takes clicks all the
// same.
TEST_F(SourceWindow, IsUsableWhileTheEditorRunsModally) {
    const QString file = makeSource(QStringLiteral("Pumps.DAT"), {"oil", "filter"});
    window = std::make_unique<checklists::TfmLista>(doubles.services(), values, session, nullptr);
    QStringList rows;
    QTimer::singleShot(0, [&] {
        trigger(QStringLiteral("mnNyLista"));
        openSource(file);
        doubleClickSource(0);
        rows = listRows();
        dialogs.confirmAnswers.enqueue(false); // "Save the list?"
        trigger(QStringLiteral("mnAter"));
    });
    window->exec();
    EXPECT_EQ(rows, QStringList{"1::oil"});
    EXPECT_FALSE(source()->isVisible());
}

// With the real dialogs: a source list that fails to open, then Exit and Open source again:
// the window asks for a source list at once, as it did the first time.
TEST_F(SourceWindow, AfterAFailedOpenExitThenOpenSourceAsksAgain) {
    const QString broken = folders.sourceLists + QStringLiteral("/Broken.DAT");
    ASSERT_TRUE(writeFile(broken, "not a table"));
    platform::QtDialogs real;
    window = std::make_unique<checklists::TfmLista>(
        platform::Services{real, doubles.clock, doubles.help, doubles.shell, doubles.screen},
        values, session, nullptr);
    ASSERT_TRUE(test::showActive(*window));

    ModalSteps user;
    int asked = 0;
    user.then<QFileDialog>([&](QFileDialog& dialog) {
        ++asked;
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QTest::keyClicks(name, QStringLiteral("Broken.DAT"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    });
    QString error;
    user.then<QMessageBox>([&](QMessageBox& box) {
        error = box.text();
        QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
    });
    openSource();
    ASSERT_TRUE(QTest::qWaitFor([&] { return user.done(); }, 5000));
    EXPECT_TRUE(error.contains(QStringLiteral("Broken"))) << error.toStdString();
    settle();

    source()->findChild<QAction*>(QStringLiteral("mnAter"))->trigger();
    settle();
    user.then<QFileDialog>([&](QFileDialog& dialog) {
        ++asked;
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    openSource();
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked == 2; }, 3000));
    EXPECT_TRUE(source()->isVisible());
}

// A picture of the editor with a list and the source list window below it, for people.
TEST_F(SourceWindow, Screenshot) {
    makeList(listPath(QStringLiteral("Boiler room.DAT")),
             {"Burner", "Flue", "Safety valve", "Expansion vessel", "Circulation pump"});
    const QString file = makeSource(
        QStringLiteral("Heating.DAT"),
        {"Check the flame and clean the burner nozzle", "Sweep the flue and check the draught",
         "Lift the safety valve and see that it reseats", "Check the pre-charge pressure",
         "Listen for bearing noise and check for leaks at the seals",
         "Read the thermometers at supply and return"});
    openWindow();
    openList(listPath(QStringLiteral("Boiler room.DAT")));
    clickCell(2, 0);
    openSource(file);
    doubleClickSource(2);
    settle();

    QImage screen(1024, 684, QImage::Format_RGB32);
    screen.fill(Qt::darkGray);
    QPainter painter(&screen);
    painter.drawImage(window->geometry().topLeft(), window->grab().toImage());
    painter.drawImage(source()->geometry().topLeft(), source()->grab().toImage());
    painter.end();
    const QString dir = buildDir() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(screen.save(dir + QStringLiteral("/checklist_editor.png")));
    EXPECT_EQ(listRows().size(), 6);
}

} // namespace
} // namespace korvex::test
