/*
 * Opens the help viewer on the built help file and checks what a reader gets: a page of text, the
 * contents tree, closing by key, messages for what is missing, and help that stays usable beside a
 * modal window. The fixture gives each of its tests a new viewer with scripted dialogs and a
 * temporary collection folder; a test names the help file with setFile before it asks for a page.
 * Messages land in the scripted dialogs, where they are counted. The last test leaves the viewer
 * aside and looks for the chapter titles of the help project in the PDF manual.
 */
#include "platform/helpviewer.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QHelpContentWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <utility>

using korvex::platform::HelpViewer;
using korvex::test::ScriptedDialogs;
using korvex::test::TestFolder;

namespace {

QString helpFile() {
    return korvex::test::buildPath(KORVEX_HELP_OUTPUT_DIR "/Korvex.hlp");
}
QString manualFile() {
    return korvex::test::buildPath(KORVEX_HELP_OUTPUT_DIR "/Korvex.pdf");
}

class HelpViewerTest : public ::testing::Test {
protected:
    ScriptedDialogs dialogs;
    TestFolder collection;
    // Declared last because its initialiser uses both members above; destruction runs in reverse,
    // so the viewer goes while they still exist.
    HelpViewer help{dialogs, collection.path()};
};

// Follows whether the help window (and its platform window) is blocked by a modal window.
class BlockWatch : public QObject {
public:
    // A filter on the application sees the events of all its widgets and windows, so the watch can
    // start before the help window has been created.
    BlockWatch() { qApp->installEventFilter(this); }
    ~BlockWatch() override { qApp->removeEventFilter(this); }
    bool blocked = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        // Only the start of the name is compared, because Qt names the platform window after its
        // widget with something added.
        const bool help = object->objectName().startsWith(QLatin1String("HelpWindow"));
        if (help && event->type() == QEvent::WindowBlocked)
            blocked = true;
        if (help && event->type() == QEvent::WindowUnblocked)
            blocked = false;
        // False lets the event go on to its receiver; true would swallow it and change the
        // behaviour being watched.
        return false;
    }
};

} // namespace

class HelpTopicTest : public HelpViewerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HelpTopicTest, ResolvesToAPageWithText) {
    help.setFile(helpFile());
    const QUrl url = help.topicUrl(QLatin1String(GetParam()));
    ASSERT_TRUE(url.isValid()) << GetParam();
    help.showTopic(QLatin1String(GetParam()));
    ASSERT_TRUE(help.window());
    EXPECT_TRUE(help.window()->isVisible());
    // The lower bound keeps a blank page or a one-line notice from passing as a topic.
    EXPECT_GT(help.browser()->toPlainText().size(), 200);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// The topics are passed as text, so plain numbers and a named one such as IDH_Sourcelists take the
// same way through topicUrl and showTopic.
INSTANTIATE_TEST_SUITE_P(Topics, HelpTopicTest,
                         ::testing::Values("1", "2", "3", "4", "6", "7", "9", "12", "541", "553",
                                           "554", "557", "558", "559", "560", "561",
                                           "IDH_Sourcelists"));

TEST_F(HelpViewerTest, TopicNumbersShowTheirPage) {
    help.setFile(helpFile());
    help.showTopic(4);
    EXPECT_TRUE(help.browser()->toPlainText().startsWith(QStringLiteral("Company data")));
}

TEST_F(HelpViewerTest, TheTopicsWindowOpensWithContentsAndIndex) {
    help.setFile(helpFile());
    help.showContents();
    ASSERT_TRUE(help.window());
    EXPECT_TRUE(help.window()->isVisible());
    EXPECT_TRUE(help.window()->findChild<QHelpContentWidget*>());
    EXPECT_TRUE(help.browser()->toPlainText().contains(QStringLiteral("main window")));
}

// Escape and Ctrl+W close the help window, from the topic and from the contents alike.
TEST_F(HelpViewerTest, EscapeAndCtrlWCloseTheWindow) {
    help.setFile(helpFile());
    // Two keys times two focus places make four passes. Each pass starts with showContents again,
    // since the one before it closed the window.
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Escape, Qt::NoModifier}, std::pair{Qt::Key_W, Qt::ControlModifier}}) {
        for (const bool inContents : {false, true}) {
            help.showContents();
            // Keyboard focus and shortcuts work only in the active window, so the key must wait
            // for that.
            ASSERT_TRUE(QTest::qWaitForWindowActive(help.window()));
            QWidget* focus =
                inContents ? static_cast<QWidget*>(help.window()->findChild<QHelpContentWidget*>())
                           : help.browser();
            focus->setFocus();
            QTest::keyClick(focus, key, modifiers);
            EXPECT_FALSE(help.window()->isVisible()) << key << " " << inContents;
        }
    }
}

TEST_F(HelpViewerTest, AnUnknownTopicOrAMissingFileIsReported) {
    help.setFile(helpFile());
    help.showTopic(QStringLiteral("999"));
    EXPECT_EQ(dialogs.count(ScriptedDialogs::Kind::Error), 1);
    // The temporary folder is new and holds no Help folder, so this file cannot exist. The count
    // runs on from the first error, hence two below.
    help.setFile(collection.file(QStringLiteral("Help/Korvex.hlp")));
    help.showContents();
    EXPECT_EQ(dialogs.count(ScriptedDialogs::Kind::Error), 2);
}

// F1 in a modal window (every window but the main one) gives help that can be used, scrolled
// and closed while that window stays open.
TEST_F(HelpViewerTest, HelpAskedForFromAModalWindowIsNotBlockedByIt) {
    help.setFile(helpFile());
    BlockWatch watch;
    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    help.showTopic(4);
    ASSERT_TRUE(help.window() && help.window()->isVisible());
    EXPECT_FALSE(watch.blocked);
    modal.hide();
    // Checked again after the modal window has gone, as closing it must not leave the help blocked
    // either.
    EXPECT_FALSE(watch.blocked);
}

// Help already open from the main window is blocked by a modal window opened later, until that
// window asks for help itself.
TEST_F(HelpViewerTest, OpenHelpIsFreedWhenAModalWindowAsksForIt) {
    help.setFile(helpFile());
    BlockWatch watch;
    help.showContents();
    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    // Shows that the watch does notice blocking; without this the later checks for false would
    // prove little.
    EXPECT_TRUE(watch.blocked);
    help.showTopic(4);
    EXPECT_FALSE(watch.blocked);
    modal.hide();
    help.showContents();
    EXPECT_FALSE(watch.blocked);
}

// The manual holds a title page and every chapter of the help.
TEST(ManualTest, ThePdfHasEveryChapterTitle) {
    ASSERT_TRUE(QFile::exists(manualFile()));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess process;
    // The dash makes pdftotext write to standard output, which is read once the process has ended.
    process.start(pdftotext, {manualFile(), QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Manual")));
    QFile project(korvex::test::sourceDir() + QStringLiteral("/data/help/Korvex.qhp"));
    ASSERT_TRUE(project.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&project);
    int chapters = 0;
    // The loop also ends at an XML error, so the count after it makes sure that chapters were
    // really compared.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("section")) {
            const QString title = xml.attributes().value(QLatin1String("title")).toString();
            // The title must appear unbroken: one that is wrapped over two lines in the extracted
            // text would not be found.
            EXPECT_TRUE(text.contains(title)) << title.toStdString();
            ++chapters;
        }
    }
    EXPECT_GT(chapters, 10);
}
