/*
 * Drives the main window, the company data window and the About box as a user would, through menu
 * items, keys and mouse clicks. Outcomes are read from the doubles that record dialogs, help
 * requests and started programs, from the widgets, from Korvex.ini on disk, or from the pixels of
 * a screenshot. ShellWindowTest gives each test an application folder that is also the current
 * directory. Menu items that open a modal window hold the test until it closes, so the check on
 * such a window has to be queued with whenShown() before the item is triggered.
 */
#include "app/startup.h"
#include "app/taboutbox.h"
#include "app/tfmcompany.h"
#include "app/tfmstart.h"
#include "app/windowopeners.h"
#include "doubles.h"
#include "files.h"
#include "pathprograms.h"
#include "planprint/tfmplanutskrift.h"
#include "platform/companydata.h"
#include "platform/helptopic.h"
#include "platform/settingsfile.h"
#include "platform/systemshell.h"
#include "scheduling/tfmschemal.h"
#include "store/catalogue.h"
#include "testfolder.h"
#include "windowtest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <optional>

using namespace korvex;
using app::TAboutBox;
using app::TfmCompany;
using app::TfmStart;
using test::ScriptedDialogs;
using test::TestFolder;

namespace {

// The question that follows the error box when the settings cannot be written; the tests on
// read-only and missing settings compare against it.
const QString CloseWithoutSaving =
    QStringLiteral("The company data cannot be saved.\r\nClose without saving it?");

// Saves what the window shows for people to look at, and gives it to the test.
QImage saveScreenshot(QWidget& window, const QString& name) {
    const QString folder = test::buildDir() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    // The test examines the very image that is written to disk, so a failed pixel check can be
    // looked at in the saved file.
    const QImage image = window.grab().toImage();
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    return image;
}

// An application folder of its own, the current directory while a test runs.
class ShellWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Remembered before the directory is changed, so that TearDown() can go back to it.
        m_oldCurrent = QDir::currentPath();
        QDir::setCurrent(folder.path());
        databases = folder.mkdir(QStringLiteral("Databases"));
        values.folders = platform::Folders::fromApplicationFolder(folder.path());
    }
    // Runs before the fixture's members are destroyed, so the folder is no longer the current
    // directory when it is removed.
    void TearDown() override { QDir::setCurrent(m_oldCurrent); }

    // Writes the bytes as they are, with no conversion of line ends; the file is closed on return,
    // before a window or startValues() reads it.
    void writeSettings(const QByteArray& bytes) {
        QFile f(databases + QStringLiteral("/Korvex.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as empty, which is what the MissingFolder case compares
    // with.
    QByteArray readSettings() const {
        QFile f(databases + QStringLiteral("/Korvex.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TestFolder folder;
    QString databases;
    test::Doubles doubles;
    ScriptedDialogs& dialogs = doubles.dialogs;
    test::RecordingHelp& help = doubles.help;
    test::ScriptedShell& shell = doubles.shell;
    // Built from doubles, which therefore has to be declared above it. Tests that want the real
    // shell or another screen list the same five parts themselves.
    platform::Services services = doubles.services();
    platform::AppValues values;

private:
    QString m_oldCurrent;
};

QAction* item(QWidget& window, const QString& name) {
    return window.findChild<QAction*>(name);
}

// Runs check on the modal window that the next exec() shows, then closes it.
template <typename Window, typename Check> void whenShown(Check check) {
    // The timer fires in the event loop of the window opened next. check is copied into it because
    // this function returns first, while variables that check refers to must live until the window
    // has closed.
    QTimer::singleShot(0, [check] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Chosen by type and visibility, so the main window or another open window underneath
            // is passed over.
            if (auto* window = qobject_cast<Window*>(w); window && window->isVisible()) {
                check(*window);
                // Closing the window ends its exec(), which lets the trigger() that opened it
                // return.
                window->close();
                return;
            }
        }
        // Reached when no visible window has the wanted type; without it, a window that never
        // opened could go unnoticed.
        ADD_FAILURE() << "no window shown";
    });
}

} // namespace

// ---- Main window

struct MenuItem {
    // One menu item: the object names and captions of the menu and the item, and whether the item
    // is enabled when no opener has been set.
    const char* menu;
    const char* menuCaption;
    const char* item;
    const char* caption;
    bool enabled;
};
class MainMenuTest : public ShellWindowTest, public ::testing::WithParamInterface<MenuItem> {};

TEST_P(MainMenuTest, ItemIsInItsMenuWithItsCaption) {
    // No openers are installed here, so the four items that depend on one are expected to be
    // disabled.
    TfmStart start(services, values);
    const MenuItem m = GetParam();
    auto* menu = start.findChild<QMenu*>(QLatin1String(m.menu));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), QLatin1String(m.menuCaption));
    // Finding the menu by name only shows that it exists; this shows that it hangs in the menu
    // bar.
    EXPECT_TRUE(start.menuBar()->actions().contains(menu->menuAction()));
    QAction* action = item(start, QLatin1String(m.item));
    ASSERT_TRUE(action);
    EXPECT_TRUE(menu->actions().contains(action));
    EXPECT_EQ(action->text(), QLatin1String(m.caption));
    EXPECT_EQ(action->isEnabled(), m.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Items, MainMenuTest,
    ::testing::Values(
        MenuItem{"mnArkiv", "Archive", "mnStang", "Exit", true},
        MenuItem{"Schema1", "Schedules", "mnSchemalaggning", "Scheduling", false},
        MenuItem{"Schema1", "Schedules", "mnInspections", "Inspections", false},
        MenuItem{"mnChecklistor", "Checklists", "mnChecklistaSkapa", "Create / edit", false},
        MenuItem{"mnChecklistor", "Checklists", "mnChecklistaUtskrift", "Print", false},
        MenuItem{"mnSystem", "System", "mnForetag", "Compnay data", true},
        MenuItem{"mnOm", "About", "mnOmDravelle", "About Dravelle", true},
        MenuItem{"mnOm", "About", "mnHjalptexter", "Help", true},
        MenuItem{"mnOm", "About", "mnManual", "Manual", true}));

// The work-area height is the screen down to the task bar less the main window's caption and
// menu bar.
TEST_F(ShellWindowTest, MainWindowMeasuresTheWorkArea) {
    TfmStart start(services, values);
    EXPECT_EQ(start.windowTitle(), QStringLiteral("Korvex"));
    // The height of the menu bar depends on the style and the font, so a range is checked rather
    // than one figure.
    EXPECT_GT(start.workAreaHeight(), 600);
    EXPECT_LT(start.workAreaHeight(), 738);
    EXPECT_EQ(start.OpenDialogUtlista.folder, values.folders.standardLists);
    EXPECT_EQ(platform::helpTopic(&start), 1);
}

TEST_F(ShellWindowTest, LabelsArePlacedByTheScreen) {
    TfmStart start(services, values);
    auto* brand = start.findChild<QLabel*>(QStringLiteral("lbBrand"));
    auto* program = start.findChild<QLabel*>(QStringLiteral("lbProgram"));
    ASSERT_TRUE(brand && program);
    EXPECT_EQ(brand->text(), QStringLiteral("Dravelle"));
    EXPECT_EQ(program->text(), QStringLiteral("Checklists and Planning"));
    // The widths and heights are taken from the labels, since they depend on the font. The places
    // follow from the size of the screen, 1024 by 768, with remainders dropped.
    EXPECT_EQ(brand->x(), (1024 - brand->width()) / 2);
    EXPECT_EQ(brand->y(), (768 - brand->height()) / 3);
    EXPECT_EQ(program->y(), brand->y() + brand->height());
    EXPECT_EQ(program->x(), (1024 - program->width()) / 2);
    // pixelSize() gives -1 for a font set in points, so these lines also show that the sizes are
    // set in pixels.
    EXPECT_EQ(brand->font().pixelSize(), 133);
    EXPECT_EQ(program->font().pixelSize(), 19);
}

TEST_F(ShellWindowTest, HelpItemsAndF1) {
    TfmStart start(services, values);
    // The window has to be active before the key is sent, or F1 might not be handled as it would
    // be for a user.
    ASSERT_TRUE(test::showActive(start));
    item(start, QStringLiteral("mnHjalptexter"))->trigger();
    QTest::keyClick(&start, Qt::Key_F1);
    // The menu item asks for the contents, whereas F1 asks for the window's own topic, which is 1.
    EXPECT_EQ(help.requests, QStringList({QStringLiteral("contents"), QStringLiteral("topic 1")}));
}

// F1 on the highlighted Print item of the open Checklists menu opens the checklist print's topic.
TEST_F(ShellWindowTest, F1OnThePrintItemOpensTopic7) {
    TfmStart start(services, values);
    // An opener that does nothing is enough: it enables the item, and the test never triggers it.
    start.setOpener(TfmStart::Window::ChecklistPrint, [](TfmStart&) {});
    start.show();
    auto* menu = start.findChild<QMenu*>(QStringLiteral("mnChecklistor"));
    QAction* print = item(start, QStringLiteral("mnChecklistaUtskrift"));
    ASSERT_TRUE(menu && print);
    EXPECT_EQ(platform::itemHelpTopic(print), 7);
    // popup() returns at once, where exec() would hold the test until the menu closed.
    menu->popup(start.mapToGlobal(QPoint(0, 0)));
    menu->setActiveAction(print);
    QTest::keyClick(menu, Qt::Key_F1);
    EXPECT_EQ(help.requests, QStringList{QStringLiteral("topic 7")});
    // Other items have no topic of their own.
    menu->setActiveAction(item(start, QStringLiteral("mnChecklistaSkapa")));
    QTest::keyClick(menu, Qt::Key_F1);
    // The list is unchanged, so the second F1 made no request at all.
    EXPECT_EQ(help.requests, QStringList{QStringLiteral("topic 7")});
    menu->hide();
}

TEST_F(ShellWindowTest, ManualWithOnlyAcrobatStartsItSilently) {
    shell.available = {QStringLiteral("Acrobat")};
    TfmStart start(services, values);
    item(start, QStringLiteral("mnManual"))->trigger();
    // Two runs are recorded because Acrord32 is tried first and cannot be started. That first
    // failure must not bring up a box.
    ASSERT_EQ(shell.runs.size(), 2);
    EXPECT_EQ(shell.runs[1].program, QStringLiteral("Acrobat"));
    EXPECT_EQ(shell.runs[1].folder, folder.path() + QStringLiteral("/Help"));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// With the real shell: no "Acrord32" on the machine, but an "Acrobat" and the desktop's handler.
TEST_F(ShellWindowTest, ManualOnTheRealShellStartsAcrobatBeforeTheDesktopHandler) {
    // The scripts placed here stand for the installed programs, and no script is made for
    // Acrord32.
    const QString bin = folder.mkdir(QStringLiteral("bin"));
    folder.mkdir(QStringLiteral("Help"));
    // Both scripts write to this one file, so its text tells which of them was started.
    const QString out = folder.file(QStringLiteral("which.txt"));
    // Each script writes its own name and its first argument, as in "Acrobat Korvex.pdf". It
    // writes to a .tmp file and then renames it, so the waiting test cannot read a half-written
    // line.
    for (const char* program : {"Acrobat", "xdg-open"})
        ASSERT_TRUE(
            test::writeScript(bin + QLatin1Char('/') + QLatin1String(program),
                              QStringLiteral("echo %1 \"$1\" > \"%2.tmp\"; mv \"%2.tmp\" \"%2\"\n")
                                  .arg(QLatin1String(program), out)
                                  .toUtf8()));
    test::PathGuard path(bin);
    platform::SystemShell real;
    // Only the shell is real; dialogs, clock, help and screen are still the doubles.
    TfmStart start({dialogs, doubles.clock, help, real, doubles.screen}, values);
    item(start, QStringLiteral("mnManual"))->trigger();
    // The script runs in a process of its own, so its output may appear some time after trigger()
    // has returned.
    EXPECT_EQ(test::waitForFile(out), QStringLiteral("Acrobat Korvex.pdf"));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(ShellWindowTest, ManualWithoutAReaderShowsTheError) {
    TfmStart start(services, values);
    item(start, QStringLiteral("mnManual"))->trigger();
    EXPECT_EQ(dialogs.last(ScriptedDialogs::Kind::Error),
              QStringLiteral("No Acrobat program on yor computer.\r\nPrinting can not be done."));
}

TEST_F(ShellWindowTest, PluggedInOpenersEnableTheirItems) {
    TfmStart start(services, values);
    QStringList opened;
    // The opener is given the window whose item was chosen, and through it the same services that
    // the window was built with.
    start.setOpener(TfmStart::Window::Scheduling, [&](TfmStart& owner) {
        EXPECT_EQ(&owner, &start);
        EXPECT_EQ(&owner.services().dialogs, &dialogs);
        opened.append(QStringLiteral("scheduling"));
    });
    // An exception from an opener must not escape from trigger(); its text is expected in an error
    // box instead.
    start.setOpener(TfmStart::Window::ChecklistPrint, [&](TfmStart&) {
        throw std::runtime_error("The table 'Glist' does not exist");
    });
    QAction* scheduling = item(start, QStringLiteral("mnSchemalaggning"));
    QAction* print = item(start, QStringLiteral("mnChecklistaUtskrift"));
    EXPECT_TRUE(scheduling->isEnabled());
    EXPECT_TRUE(print->isEnabled());
    // Setting an opener enables its own item and leaves the others as they were.
    EXPECT_FALSE(item(start, QStringLiteral("mnChecklistaSkapa"))->isEnabled());
    scheduling->trigger();
    print->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("scheduling")});
    EXPECT_EQ(dialogs.last(ScriptedDialogs::Kind::Error),
              QStringLiteral("The table 'Glist' does not exist"));
}

TEST_F(ShellWindowTest, SchedulingItemOpensTheSchedulingWindow) {
    // The table is made beforehand so that the window can open without an error box.
    store::createTableIfMissing(databases, store::tables::Schedule, store::layouts::schedule());
    TfmStart start(services, values);
    // Set after start has been built, because only the window can measure it, and before the
    // opener can run.
    values.workAreaHeight = start.workAreaHeight(); // as main() does
    app::installWindowOpeners(start);
    start.show();
    QAction* scheduling = item(start, QStringLiteral("mnSchemalaggning"));
    ASSERT_TRUE(scheduling->isEnabled());
    // Becomes true only if the window came up and has the main window as its parent.
    bool shown = false;
    whenShown<scheduling::TfmSchemal>(
        [&](scheduling::TfmSchemal& w) { shown = w.parent() == &start; });
    scheduling->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialogs.count(ScriptedDialogs::Kind::Error), 0);
}

// The scheduling window opened from the menu has its Print plugged in: the planning printout's
// dialog comes up owned by it.
TEST_F(ShellWindowTest, SchedulingWindowPrintsThePlanning) {
    store::createTableIfMissing(databases, store::tables::Schedule, store::layouts::schedule());
    store::createTableIfMissing(databases, store::tables::ScheduleTemp,
                                store::layouts::scheduleTemp());
    TfmStart start(services, values);
    values.workAreaHeight = start.workAreaHeight();
    app::installWindowOpeners(start);
    start.show();
    QWidget* printOwner = nullptr;
    // Two modal windows are nested here. The outer check runs in the scheduling window's event
    // loop and queues the inner one; print->trigger() then starts the dialog's loop, where the
    // inner check runs. The dialog closes first, then the outer check goes on and the scheduling
    // window is closed.
    whenShown<scheduling::TfmSchemal>([&](scheduling::TfmSchemal& w) {
        QAction* print = w.findChild<QAction*>(QStringLiteral("mnUtskrift"));
        ASSERT_TRUE(print->isEnabled());
        whenShown<planprint::TfmPlanutskrift>(
            [&](planprint::TfmPlanutskrift& d) { printOwner = d.parentWidget(); });
        print->trigger();
        EXPECT_EQ(printOwner, &w);
    });
    item(start, QStringLiteral("mnSchemalaggning"))->trigger();
    // An ASSERT that fails inside the check leaves only the lambda; printOwner is then still null,
    // which this line reports.
    EXPECT_NE(printOwner, nullptr);
    EXPECT_EQ(dialogs.count(ScriptedDialogs::Kind::Error), 0);
}

TEST_F(ShellWindowTest, CompanyDataAndAboutItemsOpenTheirWindows) {
    TfmStart start(services, values);
    start.show();
    // These two items work without installed openers. Each flag stays false if the window does not
    // come up or has another title.
    bool company = false;
    whenShown<TfmCompany>([&](TfmCompany& w) { company = w.windowTitle() == "Company data"; });
    item(start, QStringLiteral("mnForetag"))->trigger();
    EXPECT_TRUE(company);
    bool about = false;
    whenShown<TAboutBox>([&](TAboutBox& w) { about = w.windowTitle() == "About"; });
    item(start, QStringLiteral("mnOmDravelle"))->trigger();
    EXPECT_TRUE(about);
}

// On the screen the brand shows in blue, whole and nowhere else, with the program's name in dark
// letters below it.
TEST_F(ShellWindowTest, MainWindowScreenshotShowsTheTwoLabels) {
    // A screen of 800 by 600 instead of the 1024 by 768 used elsewhere, on which both labels still
    // have to fit whole.
    test::FixedScreen small(QSize(800, 600), 570);
    TfmStart start({dialogs, doubles.clock, help, shell, small}, values);
    start.show();
    const QImage image = saveScreenshot(start, QStringLiteral("main-window"));
    // A label's position is relative to its parent, so it is mapped to the window, whose
    // coordinates the grabbed image uses.
    const auto placeOf = [&start](const char* name) {
        const auto* label = start.findChild<QLabel*>(QLatin1String(name));
        return QRect(label->mapTo(&start, QPoint(0, 0)), label->size());
    };
    const QRect brand = placeOf("lbBrand");
    const QRect program = placeOf("lbProgram");
    ASSERT_TRUE(image.rect().contains(brand));
    ASSERT_TRUE(image.rect().contains(program));
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so a label directly
    // below starts one row further down.
    EXPECT_GE(program.top(), brand.bottom());
    int blueInBrand = 0, blueElsewhere = 0, darkInProgram = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The limits leave room for slightly different shades; the blended pixels at the edges
            // of the letters may fall outside them and are then not counted.
            const bool blue = c.blue() > 180 && c.red() < 80 && c.green() < 80;
            if (blue)
                ++(brand.contains(x, y) ? blueInBrand : blueElsewhere);
            if (program.contains(x, y) && c.lightness() < 100)
                ++darkInProgram;
        }
    }
    // The letters cover only a part of the label, so a tenth of its area in blue is enough to show
    // that the text was drawn.
    EXPECT_GT(blueInBrand, brand.width() * brand.height() / 10);
    // A single blue pixel outside the label would mean that the brand was drawn twice or reaches
    // beyond its place.
    EXPECT_EQ(blueElsewhere, 0);
    EXPECT_GT(darkInProgram, program.width() * program.height() / 20);
}

// ---- Company data

TEST_F(ShellWindowTest, CompanyWindowShowsTheProcessWideValuesInOrder) {
    // The eight values stand in the same order as the field names and captions below, so one index
    // serves for all three.
    values.company = platform::companyFromValues(
        {"Acme Ltd", "1 Main St", "Springfield", "IL", "62701", "555-1", "555-2", "a@acme.test"});
    TfmCompany company(services, values, nullptr);
    company.show();
    const QStringList names{"edCompanyName", "edCompanyAddress", "edCompanyCity", "edCompanyState",
                            "edCompanyZip",  "edCompanyPhone",   "edCompanyFax",  "edCompanyEmail"};
    const QStringList labels{
        "Name:",  "Address:", "City:",  "State/Province:", "Zip / Postal code:",
        "Phone:", "Fax:",     "E-mail:"};
    QWidget* previous = nullptr;
    for (int i = 0; i < names.size(); ++i) {
        auto* edit = company.findChild<QLineEdit*>(names[i]);
        ASSERT_TRUE(edit) << names[i].toStdString();
        EXPECT_EQ(edit->text(), platform::companyValues(values.company)[i]);
        QLabel* label = nullptr;
        // The caption is found by its buddy link rather than by its name, so it has to be tied to
        // this very field.
        for (QLabel* l : company.findChildren<QLabel*>())
            if (l->buddy() == edit)
                label = l;
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), labels[i]);
        if (previous) {
            // The focus chain also holds widgets that Tab skips, such as labels. Those are stepped
            // over, so the widget reached is the one Tab would go to from the previous field.
            QWidget* next = previous->nextInFocusChain();
            while (!(next->focusPolicy() & Qt::TabFocus))
                next = next->nextInFocusChain();
            EXPECT_EQ(next, edit);
        }
        previous = edit;
    }
    EXPECT_EQ(company.windowTitle(), QStringLiteral("Company data"));
    EXPECT_EQ(platform::helpTopic(&company), 4);
    auto* heading = company.findChild<QLabel*>(QStringLiteral("lbHeading"));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->text(), QStringLiteral("This is general data for the company"));
    EXPECT_TRUE(heading->font().bold());
    EXPECT_EQ(item(company, QStringLiteral("Ater"))->text(), QStringLiteral("Exit"));
    saveScreenshot(company, QStringLiteral("company-data"));
    company.close();
}

TEST_F(ShellWindowTest, ClosingWithoutTypingRewritesTheFile) {
    // The file has a comment, a section of another kind, a section name in small letters and a
    // name padded with blanks, to show what a rewrite keeps and what it changes.
    writeSettings(
        "; old comment\r\n[Printer]\r\nPort=LPT1\r\n\r\n[company]\r\n  name = Acme Ltd  \r\n");
    // Reads the company data as the program does at its start, so the window begins with the name
    // from the file.
    values = app::startValues(QDir::currentPath());
    TfmStart start(services, values);
    TfmCompany company(services, values, &start);
    company.show();
    item(company, QStringLiteral("Ater"))->trigger();
    EXPECT_FALSE(company.isVisible());
    // The other section and the spelling of [company] are kept and the comment line is gone. The
    // name is written without its padding, and the seven fields without a value get empty lines.
    EXPECT_EQ(readSettings(),
              QByteArray("[Printer]\r\nPort=LPT1\r\n\r\n[company]\r\nName=Acme Ltd\r\nAddress=\r\n"
                         "City=\r\nState=\r\nZip=\r\nPhone=\r\nFax=\r\nEmail=\r\n\r\n"));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// The close button and Escape save just as Exit does; the next reader sees the new name.
TEST_F(ShellWindowTest, ANewNameReachesTheNextReaderWithoutARestart) {
    // Both rounds use the same file. The names differ so that the second round cannot pass on what
    // the first one saved.
    for (const bool escape : {false, true}) {
        const QString name = escape ? QStringLiteral("Escaped AB") : QStringLiteral("Closed AB");
        TfmCompany company(services, values, nullptr);
        company.show();
        company.edCompanyName->setText(name);
        if (escape)
            QTest::keyClick(&company, Qt::Key_Escape);
        else
            company.close();
        EXPECT_FALSE(company.isVisible());
        EXPECT_EQ(values.company.name, name);
        // Reads the file again from disk, so the name must have been saved there as well as
        // changed in values.
        EXPECT_EQ(
            platform::readCompany(platform::SettingsFile(platform::settingsPath(values.folders)))
                .name,
            name);
    }
}

enum class SettingsFault { ReadOnlyFile, ReadOnlyFolder, MissingFolder };

// One kind of fault with the name it gives its test. reason is null where the test expects an
// error box but does not check its wording.
struct SettingsFaultCase {
    const char* name;
    SettingsFault fault;
    const char* reason; // a part of the error box's text, or null
};

class CompanySettingsFault : public ShellWindowTest,
                             public ::testing::WithParamInterface<SettingsFaultCase> {};

// A company name that cannot be written: closing shows the error and asks; answered No, the
// window stays, and the old name and file are kept; once the fault is mended, the next close
// saves.
TEST_P(CompanySettingsFault, ClosingShowsTheErrorKeepsTheOldNameAndSavesOnceMended) {
    const SettingsFaultCase& c = GetParam();
    const QString ini = databases + QStringLiteral("/Korvex.ini");
    const QByteArray old = "[Company]\r\nName=Old AB\r\n";
    // An optional, so that the protection can be lifted in the middle of the test; it stays empty
    // in the MissingFolder case.
    std::optional<test::ReadOnlyPath> readOnly;
    // The old settings are written before the path is protected, since afterwards that would fail
    // too.
    switch (c.fault) {
    case SettingsFault::ReadOnlyFile:
        writeSettings(old);
        readOnly.emplace(ini);
        break;
    case SettingsFault::ReadOnlyFolder:
        writeSettings(old);
        readOnly.emplace(databases);
        break;
    case SettingsFault::MissingFolder:
        QDir(databases).removeRecursively();
        break;
    }
    // With the folder gone there is no old file, so the old name is empty.
    const QString oldName =
        c.fault == SettingsFault::MissingFolder ? QString() : QStringLiteral("Old AB");
    values.company.name = oldName;
    TfmCompany company(services, values, nullptr);
    company.show();
    // Selecting the text first makes the typed name replace the old one instead of being added to
    // it.
    company.edCompanyName->selectAll();
    QTest::keyClicks(company.edCompanyName, QStringLiteral("New AB"));
    // The answer No, for the question that the first close is expected to ask.
    dialogs.confirmAnswers.enqueue(false);
    company.close();
    EXPECT_TRUE(company.isVisible());
    ASSERT_EQ(dialogs.count(ScriptedDialogs::Kind::Error), 1);
    EXPECT_EQ(dialogs.last(ScriptedDialogs::Kind::Confirm), CloseWithoutSaving);
    if (c.reason) {
        EXPECT_TRUE(dialogs.last(ScriptedDialogs::Kind::Error).contains(QLatin1String(c.reason)))
            << dialogs.last(ScriptedDialogs::Kind::Error).toStdString();
    }
    // The name in values changes only after the file has been written, so a failed save leaves
    // both as they were.
    EXPECT_EQ(values.company.name, oldName);
    EXPECT_EQ(readSettings(), c.fault == SettingsFault::MissingFolder ? QByteArray() : old);

    // Lifts the protection if there is any. mkpath() then brings back the missing folder and does
    // nothing where it still exists, so the two lines mend all three faults.
    readOnly.reset();
    QDir().mkpath(databases);
    // No answer is queued this time, because a save that succeeds asks nothing.
    company.close();
    EXPECT_FALSE(company.isVisible());
    EXPECT_EQ(values.company.name, QStringLiteral("New AB"));
    EXPECT_TRUE(readSettings().contains("Name=New AB"));
}

// The last argument names each test after its case instead of its number; such names must be
// unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Faults, CompanySettingsFault,
    ::testing::Values(SettingsFaultCase{"ReadOnlyFile", SettingsFault::ReadOnlyFile, nullptr},
                      SettingsFaultCase{"ReadOnlyFolder", SettingsFault::ReadOnlyFolder,
                                        "read-only"},
                      SettingsFaultCase{"MissingFolder", SettingsFault::MissingFolder, nullptr}),
    [](const ::testing::TestParamInfo<SettingsFaultCase>& p) { return std::string(p.param.name); });

// The ways to leave the window: the menu bar's Exit, the Escape key, and a close request from the
// window system.
enum class WayOut { Exit, Escape, CloseRequest };
struct LeaveCase {
    const char* name;
    SettingsFault fault;
    WayOut way;
};
// Combines each way out with a read-only file and a read-only folder, which makes six cases.
class LeavingUnsavedCompany : public ShellWindowTest,
                              public ::testing::WithParamInterface<LeaveCase> {
protected:
    // Leaves the window by the case's own route, with real input events instead of a direct call
    // to close(). The window must be shown and active before this is called.
    void leave(TfmCompany& company) {
        switch (GetParam().way) {
        case WayOut::Exit: {
            auto* bar = company.findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
            // The item sits directly in the menu bar, so the click goes to the middle of the place
            // the bar gives it.
            const QRect exit = bar->actionGeometry(item(company, QStringLiteral("Ater")));
            QTest::mouseClick(bar, Qt::LeftButton, {}, exit.center());
            break;
        }
        case WayOut::Escape:
            // Sent to the field that has the focus, from where the key has to find its way to the
            // window, as it does when a user types.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            break;
        case WayOut::CloseRequest: // the close box, and Alt+F4 through the window manager
            // Goes through the native window, which exists only once the window has been shown.
            company.windowHandle()->close();
            break;
        }
    }
};

// Every way out of a company window whose file cannot be written says why and asks: No stays
// with what was typed, Yes closes and leaves the file and the company name as they were.
TEST_P(LeavingUnsavedCompany, AsksAndClosesOnlyOnYes) {
    const QByteArray old = "[Company]\r\nName=Old AB\r\n";
    writeSettings(old);
    const QString ini = databases + QStringLiteral("/Korvex.ini");
    // Stays in force to the end of the test, so both attempts to leave meet the same fault. The
    // cases use only the two read-only faults, and the second of them protects the folder.
    const test::ReadOnlyPath readOnly(GetParam().fault == SettingsFault::ReadOnlyFile ? ini
                                                                                      : databases);
    values.company.name = QStringLiteral("Old AB");
    TfmCompany company(services, values, nullptr);
    ASSERT_TRUE(test::showActive(company));
    company.edCompanyName->selectAll();
    QTest::keyClicks(company.edCompanyName, QStringLiteral("New AB"));

    dialogs.confirmAnswers.enqueue(false);
    leave(company);
    EXPECT_TRUE(company.isVisible());
    // Exactly two boxes, checked in their order: first the reason, then the question.
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::Kind::Error);
    EXPECT_TRUE(dialogs.shown[0].text.contains(QLatin1String(
        GetParam().fault == SettingsFault::ReadOnlyFile ? "is read-only" : "folder is read-only")))
        << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(dialogs.shown[1].kind, ScriptedDialogs::Kind::Confirm);
    EXPECT_EQ(dialogs.shown[1].text, CloseWithoutSaving);
    EXPECT_EQ(company.edCompanyName->text(), QStringLiteral("New AB"));

    // Clears the recorded boxes, so the count below covers only the second attempt.
    dialogs.reset();
    dialogs.confirmAnswers.enqueue(true);
    leave(company);
    EXPECT_FALSE(company.isVisible());
    EXPECT_EQ(dialogs.count(ScriptedDialogs::Kind::Confirm), 1);
    // Yes gives up the typed name: neither the file nor the name in values has changed.
    EXPECT_EQ(readSettings(), old);
    EXPECT_EQ(values.company.name, QStringLiteral("Old AB"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingUnsavedCompany,
    ::testing::Values(
        LeaveCase{"ExitReadOnlyFile", SettingsFault::ReadOnlyFile, WayOut::Exit},
        LeaveCase{"EscapeReadOnlyFile", SettingsFault::ReadOnlyFile, WayOut::Escape},
        LeaveCase{"CloseRequestReadOnlyFile", SettingsFault::ReadOnlyFile, WayOut::CloseRequest},
        LeaveCase{"ExitReadOnlyFolder", SettingsFault::ReadOnlyFolder, WayOut::Exit},
        LeaveCase{"EscapeReadOnlyFolder", SettingsFault::ReadOnlyFolder, WayOut::Escape},
        LeaveCase{"CloseRequestReadOnlyFolder", SettingsFault::ReadOnlyFolder,
                  WayOut::CloseRequest}),
    [](const ::testing::TestParamInfo<LeaveCase>& p) { return std::string(p.param.name); });

TEST_F(ShellWindowTest, APastedLineBreakIsSavedAsABlank) {
    TfmCompany company(services, values, nullptr);
    company.show();
    // Written out as it is, the break would start a new line in the settings file, and "Fax=1"
    // would be read back as the fax number. The two characters of the break become one blank.
    company.edCompanyName->setText(QStringLiteral("Acme Ltd\r\nFax=1"));
    company.close();
    EXPECT_FALSE(company.isVisible());
    EXPECT_EQ(values.company.name, QStringLiteral("Acme Ltd Fax=1"));
    const platform::Company saved =
        platform::readCompany(platform::SettingsFile(platform::settingsPath(values.folders)));
    EXPECT_EQ(saved.name, QStringLiteral("Acme Ltd Fax=1"));
    EXPECT_TRUE(saved.fax.isEmpty());
}

// Coming back to the window (from the help) keeps what was typed.
TEST_F(ShellWindowTest, ReactivatingKeepsTypedText) {
    TfmCompany company(services, values, nullptr);
    company.show();
    company.edCompanyCity->setText(QStringLiteral("Typed"));
    // Hiding and showing again gives the window a second show event; filling the fields at every
    // show would overwrite the typed city.
    company.hide();
    company.show();
    EXPECT_EQ(company.edCompanyCity->text(), QStringLiteral("Typed"));
    company.close();
}

// ---- About box

namespace {
// The path of the program in the build folder, with the file name supplied by the build through a
// macro.
QString builtProgram() {
    return test::buildPath(KORVEX_PROGRAM_FILE);
}
} // namespace

TEST_F(ShellWindowTest, AboutBoxReadsTheBuiltProgram) {
    // The About box looks for the program file in the application folder, so this is pointed at
    // the folder of the built program.
    values.folders =
        platform::Folders::fromApplicationFolder(QFileInfo(builtProgram()).absolutePath());
    TAboutBox about(values, doubles.screen, nullptr);
    // Adjacent literals are joined by the compiler, so the expected text follows the version the
    // build is given.
    EXPECT_EQ(about.lbVersion->text(), QStringLiteral("Version " KORVEX_VERSION));
    EXPECT_EQ(about.lbCopyright->text(), QStringLiteral("Copyright © 2026 Dravelle"));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(about.size(), QSize(214, 231));
    // The picture stands in the middle: 4 + 206 = 210, which leaves 4 of the 214 pixels on the
    // right as well.
    EXPECT_EQ(about.Image1->geometry(), QRect(4, 10, 206, 121));
    EXPECT_EQ(about.lbVersion->y(), 138);
    EXPECT_EQ(about.lbCopyright->y(), 157);
    EXPECT_EQ(about.OKButton->geometry(), QRect(70, 185, 75, 25));
    EXPECT_TRUE(about.OKButton->isDefault());
    about.show();
    const QImage shown = saveScreenshot(about, QStringLiteral("about-box"));
    // Each line's ink stands in the middle, as far from either border as the picture at least.
    const int picture = about.Image1->geometry().left();
    constexpr int Frame = 2;
    for (const QLabel* line : {about.lbVersion, about.lbCopyright}) {
        // The starting values are outside the image on purpose: if no dark pixel is found, right
        // stays below left and the ASSERT after the loops fails.
        int left = shown.width();
        int right = -1;
        for (int y = line->y(); y <= line->geometry().bottom(); ++y)
            for (int x = Frame; x < shown.width() - Frame; ++x) // inside the panel's frame
                if (shown.pixelColor(x, y).lightness() < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        const std::string text = line->text().toStdString();
        ASSERT_GE(right, left) << text;
        // right is the last inked column, hence the extra 1: in an image 214 wide, ink that ends
        // at column 183 leaves 214 - 1 - 183 = 30.
        const int rightMargin = shown.width() - 1 - right;
        EXPECT_GE(left, picture) << text;
        EXPECT_GE(rightMargin, picture) << text;
        // Two pixels of difference are allowed, because an odd rest cannot be halved and letters
        // do not fill their cells evenly.
        EXPECT_LE(std::abs(left - rightMargin), 2) << text;
    }
    // Return presses the default button, so the box closes with Accepted.
    QTest::keyClick(&about, Qt::Key_Return);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST_F(ShellWindowTest, AboutBoxWithoutInformationOrProgramFile) {
    // The current directory has no program file.
    TAboutBox missing(values, doubles.screen, nullptr);
    EXPECT_EQ(missing.lbVersion->text(), QStringLiteral("Version unknown"));
    EXPECT_EQ(missing.lbCopyright->text(), QStringLiteral("Copyright unknown"));
    // A program file without version information.
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(),
                            folder.file(QStringLiteral("Korvex"))));
    // A second box is built because the first was made before the file was there.
    TAboutBox bare(values, doubles.screen, nullptr);
    EXPECT_EQ(bare.lbVersion->text(), QStringLiteral("Version unknown"));
    EXPECT_EQ(bare.lbCopyright->text(), QStringLiteral("Copyright unknown"));
}
