// The report preview window on Qt's offscreen screen.
#include "memoryrows.h"
#include "printsetupscript.h"
#include "reportsupport.h"
#include "scriptedprinterdialog.h"

#include "files.h"
#include "fixedscreen.h"
#include "modalscript.h"
#include "platform/printtarget.h"
#include "report/generator.h"
#include "report/pageview.h"
#include "report/printjob.h"
#include "report/tablerows.h"
#include "report/tqrstandardpreview.h"
#include "scripteddialogs.h"
#include "sharedfolders.h"
#include "store/table.h"
#include "testfolder.h"
#include "windowtest.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <gtest/gtest.h>

using namespace korvex;
using namespace korvex::report;
using korvex::test::Item;

namespace {

// One row per page, so a list of n rows previews as n pages.
class Preview : public ::testing::Test {
protected:
    // Writes a checklist of that many rows to disk and sets the report over its open table. The
    // detail band is 250 high, so that a second one does not fit on the same page.
    void makeReport(int pages) {
        QList<Item> items;
        for (int i = 1; i <= pages; ++i)
            items.append({QString("Object %1").arg(i), "Check"});
        const QString path = test::makeChecklist(folder.path(), "Pages", items);
        table.setTableName(path);
        table.setIndexName("Pages");
        table.open();
        // The wrapper goes both into the fixture and into the report, so that begun tells a test
        // how often a report has walked the table.
        rows = std::make_shared<test::CountedRows>(tableRows(table));
        report.rows = rows;
        report.margins = QMarginsF(25, 10, 15, 10);
        Band detail{"Detail", 250, false, {}};
        detail.add(Element::field("Obj", "Object").at(0, 0));
        report.detail = detail;
        Band footer{"Footer", 10, false, {}};
        footer.add(Element::pageNumber("PageNo").atTop(2).rightAligned());
        report.pageFooter = footer;
    }
    // Builds the report, shows its window and returns once the pages are made. Options go in
    // through the constructor, so a test sets them before it calls this.
    TQRStandardPreview& open(int pages, QSize size = QSize(800, 600)) {
        makeReport(pages);
        window = std::make_unique<TQRStandardPreview>(report, options, &printerDialog, &dialogs);
        window->resize(size);
        window->show();
        waitForPages();
        return *window;
    }
    // Gives the generating up to a minute. The events handled afterwards let updates that are
    // still queued reach the window before a test reads it.
    void waitForPages() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isGenerating(); }, 60000))
            << "the pages were not all made";
        QApplication::processEvents();
    }
    template <class T> T* find(const char* name) { return test::child<T>(*window, name); }
    QString pagePanel() { return find<QLabel>("pnlPage")->text(); }
    // Finds the button by its object name. click() does nothing on a disabled button; otherwise
    // what the button starts, such as a print, has run when this returns.
    void click(const char* name) { find<QToolButton>(name)->click(); }
    // Works out the zoom the window should choose, apart from the window's own sum: with 90
    // percent of a room 760 wide and a page 800 wide at 100 percent, 85.5 rounds to 86. For the
    // whole page the tighter direction decides.
    int expectedZoom(double percentOfRoom, bool wholePage) {
        const QSizeF page = window->pageView()->pageSizeAt100();
        const QSize room = window->pageView()->room();
        double z = percentOfRoom * room.width() / page.width();
        if (wholePage)
            z = std::min(z, percentOfRoom * room.height() / page.height());
        return int(std::lround(z));
    }

    // Members are destroyed from the last to the first: the window goes before the dialogs, rows
    // and table it works with, and the table before the folder its files lie in.
    test::TestFolder folder;
    store::Table table;
    Report report;
    std::shared_ptr<test::CountedRows> rows;
    PreviewOptions options;
    test::ScriptedPrinterDialog printerDialog;
    test::ScriptedDialogs dialogs;
    test::FixedScreen screen{QSize(1024, 768), 738};
    std::unique_ptr<TQRStandardPreview> window;
};

TEST_F(Preview, OpensWithItsToolbarStatusBarAndZoomToWidth) {
    open(2);
    EXPECT_EQ(window->windowTitle(), "Preview");
    const QList<QPair<QString, QString>> tools{{"ZoomFit", "Zoom to page"},
                                               {"ZoomToWidth", "Zoom to width"},
                                               {"Zoom100", "100%"},
                                               {"FirstPage", "First page"},
                                               {"PreviousPage", "Previous page"},
                                               {"ToolButton2", "Next page"},
                                               {"LastPage", "Last page"},
                                               {"PrintSetup", "Print setup"},
                                               {"Print", "Print document"},
                                               {"ExitButton", ""}};
    int x = -1;
    for (const auto& [name, tip] : tools) {
        auto* b = find<QToolButton>(name.toLatin1().constData());
        EXPECT_EQ(b->toolTip(), tip) << qPrintable(name);
        EXPECT_GT(b->x(), x) << qPrintable(name) << " stands in order";
        x = b->x();
    }
    EXPECT_EQ(find<QToolButton>("Print")->text(), "Print");
    EXPECT_EQ(find<QToolButton>("ExitButton")->text(), "&Close");
    EXPECT_TRUE(find<QToolButton>("ZoomToWidth")->isChecked());
    EXPECT_EQ(window->zoom(), expectedZoom(90, false));
    EXPECT_EQ(find<QLabel>("pnlProgress")->width(), 40);
    EXPECT_EQ(find<QLabel>("pnlPage")->width(), 120);
    EXPECT_EQ(find<QLabel>("pnlTitle")->width(), 50);
    EXPECT_EQ(pagePanel(), "Page 1 of 2");
    EXPECT_EQ(find<QLabel>("pnlProgress")->text(), "");

    const QString dir = test::buildDir() + "/screenshots";
    QDir().mkpath(dir);
    EXPECT_TRUE(window->grab().save(dir + "/report_preview.png"));
}

TEST_F(Preview, OnePageStaysOnPageOneWhateverIsPressed) {
    open(1);
    EXPECT_EQ(pagePanel(), "Page 1 of 1");
    for (const char* b : {"FirstPage", "PreviousPage", "ToolButton2", "LastPage"})
        click(b);
    for (Qt::Key k : {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End}) {
        QTest::keyClick(window->pageView(), k);
        QTest::keyClick(window->pageView(), k, Qt::ControlModifier);
    }
    EXPECT_EQ(window->currentPage(), 1);
    EXPECT_EQ(pagePanel(), "Page 1 of 1");
}

// A key press on page 3 of 5 and the page it must lead to.
struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int page;
};

class PreviewKeys : public Preview, public ::testing::WithParamInterface<KeyCase> {};

// Page 3 of 5 tells a step from a jump in both directions: 4 or 5 forward, 2 or 1 back.
TEST_P(PreviewKeys, OnPageThreeOfFive) {
    open(5);
    click("ToolButton2");
    click("ToolButton2");
    ASSERT_EQ(pagePanel(), "Page 3 of 5");
    QTest::keyClick(window->pageView(), GetParam().key, GetParam().mods);
    EXPECT_EQ(window->currentPage(), GetParam().page);
    EXPECT_EQ(pagePanel(), QString("Page %1 of 5").arg(GetParam().page));
}

// Ctrl alone turns Page Down and Page Up into jumps to the last and first page. With Shift added,
// Page Down is a step again, so the modifiers have to match exactly.
INSTANTIATE_TEST_SUITE_P(Report, PreviewKeys,
                         ::testing::Values(KeyCase{Qt::Key_PageDown, Qt::NoModifier, 4},
                                           KeyCase{Qt::Key_PageDown, Qt::ControlModifier, 5},
                                           KeyCase{Qt::Key_Home, Qt::NoModifier, 1},
                                           KeyCase{Qt::Key_PageUp, Qt::ControlModifier, 1},
                                           KeyCase{Qt::Key_End, Qt::NoModifier, 5},
                                           KeyCase{Qt::Key_PageDown,
                                                   Qt::ControlModifier | Qt::ShiftModifier, 4},
                                           KeyCase{Qt::Key_PageUp, Qt::ShiftModifier, 2}));

TEST_F(Preview, ToolbarPagesAndStopsAtEitherEnd) {
    open(5);
    click("LastPage");
    EXPECT_EQ(window->currentPage(), 5);
    click("ToolButton2");
    EXPECT_EQ(window->currentPage(), 5);
    click("PreviousPage");
    EXPECT_EQ(window->currentPage(), 4);
    click("FirstPage");
    click("PreviousPage");
    EXPECT_EQ(window->currentPage(), 1);
}

TEST_F(Preview, ProgressShowsFivePointStepsThenNothing) {
    makeReport(1);
    TQRStandardPreview w(report, options, &printerDialog, &dialogs); // not shown: nothing generates
    auto* panel = w.findChild<QLabel*>("pnlProgress");
    EXPECT_EQ(panel->text(), "0%");
    QStringList shown;
    // The panel skips small steps, counted from the number it shows: 3 and 4 leave it at 0%, 6 is
    // shown, 10 is just 4 past that and is not, 12 is. 100 clears the panel.
    for (int p : {3, 4, 6, 10, 12, 100}) {
        w.QRPreviewProgressUpdate(p);
        if (shown.isEmpty() || shown.last() != panel->text())
            shown << panel->text();
    }
    EXPECT_EQ(shown, QStringList({"0%", "6%", "12%", ""}));
}

TEST_F(Preview, ZoomToPageFollowsTheWindowAndKeepsTheWholePageInView) {
    open(1, QSize(600, 500));
    click("ZoomFit");
    EXPECT_TRUE(find<QToolButton>("ZoomFit")->isChecked());
    EXPECT_FALSE(find<QToolButton>("ZoomToWidth")->isChecked());
    const int small = window->zoom();
    EXPECT_EQ(small, expectedZoom(95, true));
    window->resize(1000, 900);
    // The window follows its new size when the events are handled, so the zoom is read after that.
    QApplication::processEvents();
    EXPECT_GT(window->zoom(), small);
    EXPECT_EQ(window->zoom(), expectedZoom(95, true));
    const QRect viewport = window->pageView()->viewport()->rect();
    EXPECT_TRUE(viewport.contains(window->pageView()->pageRect())) << "whole page in view";
}

TEST_F(Preview, HundredPercentStaysOnResize) {
    open(1);
    click("Zoom100");
    EXPECT_EQ(window->zoom(), 100);
    window->resize(500, 400);
    QApplication::processEvents();
    EXPECT_EQ(window->zoom(), 100);
    EXPECT_EQ(window->pageView()->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(window->pageView()->verticalScrollBar()->value(), 0);
}

// Both ends are tried from outside: 1 and 2001 are refused with false, while 2000 still counts as
// allowed.
TEST_F(Preview, ZoomOutsideTwoToTwoThousandIsIgnored) {
    open(1);
    const int before = window->zoom();
    EXPECT_FALSE(window->setZoom(1));
    EXPECT_FALSE(window->setZoom(2001));
    EXPECT_TRUE(window->setZoom(2000));
    EXPECT_EQ(window->zoom(), 2000);
    window->setZoom(before);
    // A view too small for even 2 percent leaves the zoom as it is.
    click("ZoomFit");
    const int fit = window->zoom();
    // At 12 high the fitting zoom falls below 2 percent. The window then has to keep the last fit
    // instead of setting a zoom out of range.
    window->pageView()->setFixedHeight(12);
    QApplication::processEvents();
    // Makes sure the view really is too small; otherwise an unchanged zoom would say nothing.
    EXPECT_LT(expectedZoom(95, true), 2);
    EXPECT_EQ(window->zoom(), fit);
}

TEST_F(Preview, PagesAppearWhileTheyAreGenerated) {
    makeReport(30);
    // Not through open(), which would wait for the pages: the slice is set before show, since
    // showing starts the generating.
    window = std::make_unique<TQRStandardPreview>(report, options, &printerDialog, &dialogs);
    window->generator().setSliceMs(0); // a row per turn
    window->show();
    EXPECT_FALSE(find<QToolButton>("Print")->isEnabled()) << "not while the table is walked";
    QStringList seen;
    // Turns the event loop by hand and notes each new text of the page panel. More than ten
    // different ones show the page count growing before the end.
    while (window->isGenerating()) {
        QApplication::processEvents();
        if (seen.isEmpty() || seen.last() != pagePanel())
            seen << pagePanel();
    }
    EXPECT_GT(seen.size(), 10);
    EXPECT_EQ(seen.last(), "Page 1 of 30");
    EXPECT_TRUE(find<QToolButton>("Print")->isEnabled());
}

TEST_F(Preview, PrintGeneratesAgainIntoTheChosenFileWithItsPageRange) {
    open(4);
    const QString pdf = folder.file("printed.pdf");
    // The scripted dialog sets the printer to this file and to pages 2 to 3, as a user would.
    printerDialog.choose = test::ScriptedPrinterDialog::pdfFile(pdf, 2, 3);
    click("PrintSetup");
    EXPECT_EQ(printerDialog.calls, QList<int>({4})) << "the page range knows the last page";
    click("Print");
    // Once for the preview and once for the print, which walks the table again instead of using
    // the preview's pages.
    EXPECT_EQ(rows->begun, 2);
    const QStringList pages = test::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Object 2"));
    EXPECT_TRUE(pages[1].contains("Object 3"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->currentPage(), 1);
    EXPECT_EQ(window->pageCount(), 4);
}

// A PDF printed into a folder that others share is theirs to read as the folder says; one
// printed again over an earlier one keeps the rights that one had.
TEST_F(Preview, APrintedFileGetsTheRightsOfItsFolderOrOfTheFileItReplaces) {
    open(2);
    test::forEachSharedFolder(folder.path(),
                              [&](const test::SharedFolder& kind, const QString& shared) {
                                  const QString pdf = QDir(shared).filePath("plan.pdf");
                                  printerDialog.choose = test::ScriptedPrinterDialog::pdfFile(pdf);
                                  click("PrintSetup");
                                  click("Print");
                                  // A failing ASSERT returns from the lambda, so it ends this kind
                                  // of folder and not the whole test.
                                  ASSERT_EQ(test::pdfPages(pdf).size(), 2);
                                  test::expectFolderRights(pdf, kind);
                                  test::giveOddRights(pdf);
                                  // The printer still has the file chosen above, so this print
                                  // replaces it without another setup. Its rights, changed just
                                  // before, must survive that.
                                  click("Print");
                                  test::expectOddRights(pdf);
                              });
}

// A file gets each copy itself, in the order of the print order: here whole sets of the range.
TEST_F(Preview, PrintMakesTheCopiesOfItsRange) {
    open(4);
    const QString pdf = folder.file("copies.pdf");
    // Runs the usual choice of file and range first and then adds two collated copies.
    printerDialog.choose = [pdf](QPrinter& p) {
        test::ScriptedPrinterDialog::pdfFile(pdf, 2, 3)(p);
        p.setCopyCount(2);
        p.setCollateCopies(true);
    };
    click("PrintSetup");
    click("Print");
    QStringList objects;
    for (const QString& page : test::pdfPages(pdf))
        objects << (page.contains("Object 2") ? "2" : page.contains("Object 3") ? "3" : "?");
    // Collated copies repeat the range as a whole; uncollated ones would give 2, 2, 3, 3.
    EXPECT_EQ(objects, (QStringList{"2", "3", "2", "3"}));
}

TEST_F(Preview, PrintingProgressWindowCancels) {
    // Set before open, which passes the options to the window.
    options.printProgress = true;
    open(3);
    const QString pdf = folder.file("cancelled.pdf");
    printerDialog.choose = test::ScriptedPrinterDialog::pdfFile(pdf);
    click("PrintSetup");
    QString title;
    // Called while the Print click below is still being handled. Cancel is pressed as soon as the
    // progress window is shown, before the print can run to its end.
    QObject::connect(window.get(), &TQRStandardPreview::printProgressShown, [&](QWidget* w) {
        title = w->windowTitle();
        EXPECT_NE(w->findChild<QProgressBar*>(), nullptr);
        auto* cancel = w->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), "Cancel");
        cancel->click();
    });
    click("Print");
    EXPECT_EQ(title, "Printing progress");
    EXPECT_FALSE(QFile::exists(pdf)) << "a cancelled print to a file leaves no file";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(dialogs.shown.size(), 0);
}

// Files in the test's folder whose names start with a dot: a print's temporary file.
QStringList hiddenFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
}

class PreviewCancel : public Preview, public ::testing::WithParamInterface<bool> {};

// Cancel pressed while the pages go into the file, with and without a file there before.
TEST_P(PreviewCancel, InTheMiddleOfAPrintToAFileLeavesTheFileAsItWas) {
    const bool fileBefore = GetParam();
    // Rows that come slowly, so that making the pages takes several turns of the event loop.
    QList<Item> items;
    for (int i = 1; i <= 300; ++i)
        items.append({QString("Object %1").arg(i), test::longText(240, "word")});
    const QString path = test::makeChecklist(folder.path(), "Long", items);
    table.setTableName(path);
    table.setIndexName("Long");
    table.open();
    // At 1 ms or more for each step, 300 rows make a print last about 0.3 s or longer.
    report.rows = std::make_shared<test::SlowRows>(tableRows(table));
    Band detail{"Detail", 5, false, {}};
    detail.add(Element::field("Check", "Check").at(0, 0).wrapped(60));
    report.detail = detail;
    options.printProgress = true;
    window = std::make_unique<TQRStandardPreview>(report, options, &printerDialog, &dialogs);
    window->show();
    waitForPages();
    const int pages = window->pageCount();

    const QString pdf = folder.file("cancelled.pdf");
    const QByteArray earlier = "%PDF- the file that was there before";
    if (fileBefore) {
        ASSERT_TRUE(test::writeFile(pdf, earlier));
    }
    printerDialog.choose = test::ScriptedPrinterDialog::pdfFile(pdf);
    click("PrintSetup");
    // Stays negative until Cancel is pressed; afterwards it also keeps the handler from pressing
    // it again.
    int cancelledAt = -1;
    QStringList beingWritten;
    QObject::connect(window.get(), &TQRStandardPreview::printProgressShown, [&](QWidget* w) {
        auto* bar = w->findChild<QProgressBar*>();
        auto* cancel = w->findChild<QPushButton*>("CancelButton");
        // The bar's values show how far the print is, so Cancel can be pressed in the middle of
        // it. The button is captured by copy, as its pointer is a local of the outer handler,
        // which may have returned by the time the bar moves.
        QObject::connect(bar, &QProgressBar::valueChanged, [&, cancel](int percent) {
            // Acts at the first value strictly between 0 and 100, and once in the test:
            // cancelledAt stays set, so the second print below runs through although the handlers
            // are still connected.
            if (cancelledAt >= 0 || percent <= 0 || percent >= 100)
                return;
            // Set before the click, because the click could move the bar and call this again.
            cancelledAt = percent;
            // Listed before the click, since cancelling takes the temporary file away.
            beingWritten = hiddenFiles(folder.path());
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
    });
    click("Print");
    ASSERT_GE(cancelledAt, 0) << "the print of " << pages << " pages ended before Cancel";
    EXPECT_EQ(beingWritten.size(), 1) << "the pages went into a file of their own meanwhile";
    if (fileBefore) {
        EXPECT_EQ(test::readFile(pdf), earlier);
    } else {
        EXPECT_FALSE(QFile::exists(pdf));
    }
    EXPECT_EQ(hiddenFiles(folder.path()), QStringList()) << "nothing is left half-made";
    EXPECT_EQ(dialogs.shown.size(), 0) << "a cancelled print to a file needs no word";

    // The next print writes the file whole.
    click("Print");
    EXPECT_EQ(test::pdfPages(pdf).size(), pages);
    EXPECT_EQ(hiddenFiles(folder.path()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Report, PreviewCancel, ::testing::Bool());

// None, one and several pages each have their own wording: No page was, 1 page was, 45 pages were.
TEST(PrintJob, CancelledPrintToAPrinterSaysHowManyPagesWereSent) {
    const QList<QPair<int, QString>> cases{
        {0, "Printing was cancelled.\nNo page was sent to the printer."},
        {1, "Printing was cancelled.\n1 page was sent to the printer."},
        {45, "Printing was cancelled.\n45 pages were sent to the printer."}};
    for (const auto& [pages, text] : cases)
        EXPECT_EQ(PrintJob::cancelledText(pages), text) << pages;
}

// On a machine without printers, as a new user meets it: Print before any Print setup, then
// Qt's own printer dialog to choose a PDF file, then Print again in the same preview.
TEST_F(Preview, PrintThatFailedIsTriedAgainAfterPrintSetupChoseAFile) {
    makeReport(3);
    window =
        std::make_unique<TQRStandardPreview>(report, options, nullptr, &dialogs); // Qt's dialog
    window->printer().setPrinterName(QString()); // also where a printer is installed
    window->show();
    waitForPages();
    click("Print");
    EXPECT_EQ(dialogs.last(test::ScriptedDialogs::Kind::Error),
              platform::PrintTarget::noPrinterText());

    const QString pdf = folder.file("retried.pdf");
    // Qt's dialog blocks the click that opens it, so its answers are prepared beforehand and given
    // by the handler registered for its name.
    test::ModalScript script;
    test::PrintSetupScript choose{pdf};
    // Passed by reference: the script notes the dialog's title and button text in choose, and the
    // test reads them after the click.
    script.on("PrintSetupDialog", [&](QWidget& w) { choose(w); });
    click("PrintSetup");
    EXPECT_EQ(choose.title, "Print setup");
    EXPECT_EQ(choose.okText, "OK") << "the button says what it does: it prints nothing";
    EXPECT_EQ(window->printer().outputFileName(), pdf);
    click("Print");
    const QStringList pages = test::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pages[i].contains(QString("Object %1").arg(i + 1))) << i;
    EXPECT_EQ(dialogs.count(test::ScriptedDialogs::Kind::Error), 1);
    EXPECT_EQ(hiddenFiles(folder.path()), QStringList());

    // Print setup shows the file chosen; printing again replaces it, after the dialog's question.
    test::PrintSetupScript look;
    script.on("PrintSetupDialog", [&](QWidget& w) { look(w); });
    click("PrintSetup");
    EXPECT_EQ(look.shownPrinter, "Print to File (PDF)");
    EXPECT_EQ(look.shownFile, pdf);
    test::PrintSetupScript again{pdf};
    script.on("PrintSetupDialog", [&](QWidget& w) { again(w); });
    click("PrintSetup");
    // The dialog itself asks before taking a file that exists.
    EXPECT_EQ(again.overwriteQuestions, 1);
    click("Print");
    EXPECT_EQ(test::pdfPages(pdf).size(), 3);
    EXPECT_EQ(dialogs.count(test::ScriptedDialogs::Kind::Error), 1);
}

TEST_F(Preview, PrintThatCannotStartSaysSo) {
    open(1);
    // The file's folder does not exist, so the print fails at its start; the error has to name the
    // file.
    printerDialog.choose = test::ScriptedPrinterDialog::pdfFile(folder.file("no/such/x.pdf"));
    click("PrintSetup");
    click("Print");
    EXPECT_TRUE(dialogs.last(test::ScriptedDialogs::Kind::Error).contains("no/such/x.pdf"));
}

// A file that cannot be written: the print says why, leaves what is there as it was, and the
// next print to another file works.
struct RefusedFile {
    // Decides how the target is prepared and, with its spaces and hyphens replaced, names the
    // test.
    const char* name;
    // Text that the error message has to contain besides the file's path.
    const char* reason;
};

class PreviewRefusedFile : public Preview, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(PreviewRefusedFile, SaysWhyAndLeavesItAsItWas) {
    open(2);
    const QString target = folder.file("out/list.pdf");
    folder.mkdir("out");
    // Kept to the end of the test body, so the path stays protected through the second print too.
    // The folder case leaves it null.
    std::unique_ptr<test::ReadOnlyPath> readOnly;
    const QString kind = GetParam().name;
    if (kind == "write-protected file") {
        ASSERT_TRUE(test::writeFile(target, "earlier"));
        readOnly = std::make_unique<test::ReadOnlyPath>(target);
    } else if (kind == "folder") {
        // A folder takes the place of the target file itself.
        folder.mkdir("out/list.pdf");
    } else {
        readOnly = std::make_unique<test::ReadOnlyPath>(folder.file("out"));
    }
    // Taken once the case is set up, so that a difference later comes from the print.
    const auto before = test::snapshot(folder.path());
    printerDialog.choose = test::ScriptedPrinterDialog::pdfFile(target);
    click("PrintSetup");
    click("Print");
    const QString error = dialogs.last(test::ScriptedDialogs::Kind::Error);
    EXPECT_TRUE(error.contains(target)) << error.toStdString();
    EXPECT_TRUE(error.contains(GetParam().reason)) << error.toStdString();
    EXPECT_EQ(test::snapshot(folder.path()), before);
    EXPECT_EQ(window->printer().outputFileName(), target) << "the choice stays for another try";

    // Lies beside the folder out, not in it, and so can be written in all three cases.
    const QString other = folder.file("other.pdf");
    printerDialog.choose = test::ScriptedPrinterDialog::pdfFile(other);
    click("PrintSetup");
    click("Print");
    EXPECT_EQ(test::pdfPages(other).size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Report, PreviewRefusedFile,
                         ::testing::Values(RefusedFile{"write-protected file", "write-protected"},
                                           RefusedFile{"folder", "It is a folder."},
                                           RefusedFile{"write-protected folder",
                                                       "Cannot write the file"}),
                         [](const ::testing::TestParamInfo<RefusedFile>& p) {
                             // Test names may hold letters, digits and underscores alone:
                             // write-protected file becomes write_protected_file.
                             QString name = p.param.name;
                             return name.replace(' ', '_').replace('-', '_').toStdString();
                         });

TEST_F(Preview, PrintSetupCancelledChangesNothing) {
    open(1);
    // The dialog is dismissed although it has a file to offer, so the printer must not take it
    // over.
    printerDialog.accept = false;
    printerDialog.choose = test::ScriptedPrinterDialog::pdfFile(folder.file("x.pdf"));
    const QString before = window->printer().outputFileName();
    click("PrintSetup");
    EXPECT_EQ(window->printer().outputFileName(), before);
}

TEST_F(Preview, EscapeClosesAndTheRequestReturns) {
    makeReport(2);
    bool ended = false;
    // previewReport returns when its window is closed, so the key press has to be queued before
    // the call. The timer fires once the preview's event loop turns.
    QTimer::singleShot(0, [&] {
        // The window is made inside previewReport, so it is found among the top-level widgets by
        // its type.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TQRStandardPreview*>(w); p && p->isVisible()) {
                QObject::connect(p, &TQRStandardPreview::previewEnded, [&] { ended = true; });
                QTest::keyClick(p->pageView(), Qt::Key_Escape);
            }
    });
    previewReport(report, options, &dialogs, screen, nullptr, &printerDialog);
    EXPECT_TRUE(ended);
    // Closing the preview leaves the table open for whoever opened it.
    EXPECT_TRUE(table.isOpen());
}

} // namespace
