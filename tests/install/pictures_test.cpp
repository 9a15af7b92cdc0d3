// The pictures of the windows in the help file and in the manual, as they are installed.
#include "files.h"
#include "reportsupport.h"
#include "testfolder.h"

#include <QDir>
#include <QHelpEngineCore>
#include <QImage>
#include <QProcess>
#include <QSize>
#include <QUrl>
#include <gtest/gtest.h>

namespace test = korvex::test;

namespace {

const QString Pictures = test::buildPath(KORVEX_HELP_PICTURES_DIR);
const QString Output = test::buildPath(KORVEX_HELP_OUTPUT_DIR);

struct WindowPage {
    const char* picture;
    const char* page; // the help page
    const char* title;
};

// GoogleTest finds this by its name and calls it to print the parameter. Without it a failure
// would show the bytes of three pointers.
void PrintTo(const WindowPage& w, std::ostream* os) {
    *os << w.picture << " on " << w.page;
}

const WindowPage Windows[] = {
    {"main-window.png", "main-window.html", "The Korvex main window"},
    {"company-data.png", "company-data.html", "Company data"},
    {"about-box.png", "about.html", "The about box"},
    {"scheduling.png", "scheduling.html", "Scheduling"},
    {"checklist-editor.png", "checklist-editor.html", "Checklist editor"},
    {"checklist-editor.png", "source-lists.html", "Source lists"},
    {"checklist-preview.png", "checklist-print.html", "Print a checklist"},
    {"print-planning.png", "print-planning.html", "Print planning"},
    {"event-selection.png", "event-selection.html", "Event selection"},
    {"planning-chart.png", "planning-chart.html", "Planning chart"},
    {"inspections.png", "recording.html", "Recording inspections"},
    {"inspection-record.png", "record-sheet.html", "The inspection record"},
    {"korvexfileup.png", "korvexfileup.html", "KorvexFileup"},
};

// The manual's pictures as pdfimages lists them: the page and the size of each.
struct ManualPicture {
    int page;
    QSize size;
};

// Returns an empty list when pdfimages is missing, fails or takes longer than a minute, and then
// no picture is found on its page.
QList<ManualPicture> manualPictures(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QList<ManualPicture> pictures;
    // Two heading lines, then "page num type width height ...".
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    for (const QString& line : lines.mid(2)) {
        // simplified() turns the padding between columns into single spaces, so the cells can be
        // counted. "3 0 image 800 600 ..." gives page 3 and a size of 800 x 600.
        const QStringList cells = line.simplified().split(' ');
        // Guards the access to cells[4] and skips the empty piece after the last line break.
        if (cells.size() > 4)
            pictures.append({cells[0].toInt(), QSize(cells[3].toInt(), cells[4].toInt())});
    }
    return pictures;
}

// The manual's page that begins with title, counted from 1; 0 when there is none.
int pageBeginningWith(const QStringList& pages, const QString& title) {
    // The whole first line must equal the title, so a page that only mentions it does not count.
    // One is added because pdfimages counts pages from 1 too.
    for (int i = 0; i < pages.size(); ++i)
        if (pages[i].trimmed().section('\n', 0, 0).trimmed() == title)
            return i + 1;
    return 0;
}

// Reading the manual and registering the help file is done once for all pictures; the tests only
// read the results.
class WindowPicture : public ::testing::TestWithParam<WindowPage> {
protected:
    static void SetUpTestSuite() {
        manual = new QList<ManualPicture>(manualPictures(Output + "/Korvex.pdf"));
        pages = new QStringList(test::pdfPages(Output + "/Korvex.pdf"));
        folder = new test::TestFolder;
        help = new QHelpEngineCore(folder->file("collection.qhc"));
        // Has to come before setupData(): the engine is read-only by default and could not
        // register the help file in a new collection.
        help->setReadOnly(false);
        help->setupData();
        help->registerDocumentation(Output + "/Korvex.hlp");
    }
    static void TearDownTestSuite() {
        // The engine goes before the folder, because its collection file lies in there.
        delete help;
        delete folder;
        delete pages;
        delete manual;
    }
    static QByteArray helpFile(const QString& name) {
        return help->fileData(QUrl("qthelp://org.korvex.help/doc/" + name));
    }

    static QList<ManualPicture>* manual;
    static QStringList* pages;
    static test::TestFolder* folder;
    static QHelpEngineCore* help;
};

QList<ManualPicture>* WindowPicture::manual = nullptr;
QStringList* WindowPicture::pages = nullptr;
test::TestFolder* WindowPicture::folder = nullptr;
QHelpEngineCore* WindowPicture::help = nullptr;

TEST_P(WindowPicture, StandsOnTheWindowsPageInTheHelpAndInTheManual) {
    const WindowPage& w = GetParam();
    const QString picture = QString::fromUtf8(w.picture);
    const QByteArray bytes = test::readFile(QDir(Pictures).filePath(picture));
    const QSize size = QImage::fromData(bytes).size();
    ASSERT_TRUE(size.isValid()) << "the picture was taken";

    EXPECT_TRUE(helpFile(w.page).contains("<img src=\"pictures/" + picture.toUtf8() + '"'));
    // Compared byte for byte, so a help file built with an older picture fails.
    EXPECT_EQ(helpFile("pictures/" + picture), bytes) << "compiled into the help file";

    const int page = pageBeginningWith(*pages, QString::fromUtf8(w.title));
    ASSERT_GT(page, 0) << "a manual page begins with " << w.title;
    bool shown = false;
    // Page and size must match in the same entry, since the page may show other pictures and the
    // same size may occur elsewhere.
    for (const ManualPicture& m : *manual)
        shown = shown || (m.page == page && m.size == size);
    EXPECT_TRUE(shown) << "pdfimages lists the picture on page " << page;
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowPicture, ::testing::ValuesIn(Windows));

// No picture is taken that no page shows.
TEST(WindowPictures, EveryPictureTakenIsShown) {
    QStringList shown;
    for (const WindowPage& w : Windows)
        shown << QString::fromUtf8(w.picture);
    // checklist-editor.png is listed for two pages but is one file. The comparison then works both
    // ways: it fails for a picture that no page shows and for a listed one that was not taken.
    shown.removeDuplicates();
    shown.sort();
    EXPECT_EQ(QDir(Pictures).entryList({"*.png"}, QDir::Files, QDir::Name), shown);
}

} // namespace
