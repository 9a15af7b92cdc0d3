// The planning chart window over a filled ScheduleM, and its print preview printing a PDF.
#include "chart/chartprintpreview.h"
#include "chart/datelabels.h"
#include "chart/ganttchartwidget.h"
#include "chart/ganttlayout.h"
#include "planprint/tfmgrafut.h"
#include "planprint/worktable.h"
#include "platform/printtarget.h"
#include "printsetupscript.h"
#include "printwindowfixture.h"
#include "reportsupport.h"
#include "scheduling/scheduletable.h"
#include "windowtest.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

using namespace korvex;
using planprint::TfmGrafut;

namespace {

// Opens the chart window over a schedule. A test adds its events with addRows first, then calls
// open(), which fills scheduleM from them and shows the window. Printing goes through a preview
// dialog that keeps trigger() waiting, so a test registers its script.on handler beforehand, and
// the handler has to close the dialog.
class ChartWindow : public test::PrintWindowFixture {
protected:
    // The dialog's OK for all events From..To, then the chart window shown over ScheduleM.
    void open(QDate from, QDate to) {
        scheduling::openSchedule(schedule, databases());
        planprint::prepareWorkTable(databases(), scheduleM);
        // Cleared before filling, so that the table holds only this range. The events must be in
        // the schedule by now, as the next step reads them from there.
        planprint::ClearWorkTable(scheduleM);
        planprint::fillAllEvents(schedule, scheduleM, from, to, clock);
        // The lambda copies from and to, so it stays valid after open() has returned.
        chartWindow =
            std::make_unique<TfmGrafut>(doubles.services(), values, nullptr, scheduleM, [from, to] {
                return planprint::PrintChoice{planprint::PrintRange::AllEvents, from, to};
            });
        ASSERT_TRUE(test::showActive(*chartWindow));
    }
    void TearDown() override {
        // The window goes first, while the tables and whatever the base class tears down are still
        // there.
        chartWindow.reset();
        PrintWindowFixture::TearDown();
    }
    const chart::GanttChartWidget& chartWidget() const { return *chartWindow->chart(); }
    // One text per bar with label, line and start date, such as Alpha 1 2006-02-01, so that a
    // whole chart can be compared as a list in the chart's own order.
    QStringList bars() const {
        QStringList result;
        for (const chart::Bar& b : chartWidget().bars().bars())
            result << QStringLiteral("%1 %2 %3")
                          .arg(b.label)
                          .arg(b.line)
                          .arg(b.start.toString(Qt::ISODate));
        return result;
    }

    store::Table schedule;
    store::Table scheduleM;
    std::unique_ptr<TfmGrafut> chartWindow;
};

TEST_F(ChartWindow, OneLinePerEventAndTheAxisSpansTheBars) {
    addRows("Beta", {QDate(2006, 3, 1)}, 1, "Week");
    addRows("Alpha", {QDate(2006, 2, 1), QDate(2006, 4, 1)}, 1, "Month");
    // The range is far wider than the events. The axis must still run only from the first start, 1
    // February, to the end of the one-month bar that starts on 1 April, which is 1 May.
    open(QDate(2000, 1, 1), QDate(2010, 12, 31));
    EXPECT_EQ(chartWindow->windowTitle(), "Show and print");
    EXPECT_TRUE(chartWindow->windowState() & Qt::WindowMaximized);
    QStringList menu;
    for (QAction* a : chartWindow->findChild<QMenuBar*>()->actions())
        menu << a->text();
    EXPECT_EQ(menu, (QStringList{"Exit", "Print", "Help"}));
    EXPECT_EQ(chartWidget().style().title, "Planning");
    EXPECT_FALSE(chartWidget().style().depth3D);

    EXPECT_EQ(bars(),
              (QStringList{"Alpha 1 2006-02-01", "Beta 2 2006-03-01", "Alpha 1 2006-04-01"}));
    EXPECT_TRUE(chartWidget().view().isDateAxisAutomatic());
    EXPECT_EQ(
        chartWidget().view().dateRange(),
        (chart::AxisRange{chart::dayValue(QDate(2006, 2, 1)), chart::dayValue(QDate(2006, 5, 1))}));

    chartWindow->findChild<QAction*>("mnHelp")->trigger();
    QTest::keyClick(chartWindow.get(), Qt::Key_F1);
    EXPECT_EQ(help.requests, (QStringList{"topic 12", "topic 12"}));
    chartWindow->findChild<QAction*>("mnExit")->trigger();
    EXPECT_FALSE(chartWindow->isVisible());
}

TEST_F(ChartWindow, PrintsTheWholeChartInLandscapeAndReturnsToTheSameBars) {
    addRows("Beta", {QDate(2006, 3, 1), QDate(2006, 9, 1)}, 2, "Week");
    addRows("Alpha", {QDate(2006, 2, 1), QDate(2006, 4, 1), QDate(2006, 7, 1)}, 1, "Month");
    open(QDate(2006, 1, 1), QDate(2006, 12, 31));
    // Two dates for Beta and three for Alpha make five bars; the list is kept to show that
    // printing does not alter them.
    const QStringList before = bars();
    ASSERT_EQ(before.size(), 5);

    const QString pdf = folder.file("chart.pdf");
    bool printed = false;
    script.on("ChartPrintPreview", [&](QWidget& w) {
        auto& preview = static_cast<chart::ChartPrintPreview&>(w);
        EXPECT_TRUE(preview.findChild<QRadioButton*>("rbLandscape")->isChecked());
        // Printing to a PDF file needs no installed printer.
        preview.printer().setOutputFormat(QPrinter::PdfFormat);
        preview.printer().setOutputFileName(pdf);
        clickButton(preview, "btnPrint");
        // Looked up before the dialog closes, so the file is known to come from the print button.
        printed = QFile::exists(pdf);
        preview.resize(900, 600);
        screenshot(preview, "planning_chart_preview");
        clickButton(preview, "btnClose");
    });
    chartWindow->findChild<QAction*>("mnPrint")->trigger();
    ASSERT_TRUE(printed);
    // Lets pending events run before the window is compared with its state before printing.
    QApplication::processEvents();
    EXPECT_EQ(bars(), before);
    EXPECT_TRUE(chartWidget().view().isDateAxisAutomatic());

    const QStringList pages = test::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1) << "the whole chart on one page";
    for (const char* text : {"Planning", "Alpha", "Beta"})
        EXPECT_TRUE(pages[0].contains(text)) << text;
    const QString png = folder.file("chart.png");
    ASSERT_TRUE(test::pdfPageToPng(pdf, 1, png));
    const QImage page(png);
    EXPECT_GT(page.width(), page.height()) << "landscape";
    // QImage::save does not create missing folders.
    QDir().mkpath(test::buildDir() + "/screenshots");
    EXPECT_TRUE(page.save(test::buildDir() + "/screenshots/planning_chart_print.png"));
    screenshot(*chartWindow, "planning_chart_window");
    EXPECT_EQ(dialogs.count(Kind::Error), 0);
}

// No occurrence starts in From..To: the chart stands empty over From..To, on screen and printed.
TEST_F(ChartWindow, EmptyChartShowsFromToAsItsAxis) {
    // Starts in February 2004, outside the first half of 2006, which leaves no bar to take the
    // axis from.
    addRows("Alpha", {QDate(2004, 2, 1)}, 1, "Month");
    const QDate from(2006, 1, 1);
    const QDate to(2006, 6, 30);
    open(from, to);
    ASSERT_EQ(chartWidget().bars().barCount(), 0);
    EXPECT_EQ(chartWidget().view().dateRange(),
              (chart::AxisRange{chart::dayValue(from), chart::dayValue(to)}));
    chart::GanttChartWidget& widget = *chartWindow->chart();
    // Built from the widget's own view, style and size, so that the ticks are worked out for the
    // chart as it stands on screen.
    const chart::GanttLayout layout(widget.view(), widget.style(), QRectF(widget.rect()), &widget);
    const QList<chart::DateTick> ticks =
        chart::layoutDateTicks(layout, QFontMetricsF(widget.style().dateLabelFont, &widget));
    // An empty list would let the loop below pass without checking a tick.
    ASSERT_FALSE(ticks.isEmpty());
    // The first day itself may carry no tick: 1 January fails the check, 30 June would pass.
    for (const chart::DateTick& tick : ticks)
        EXPECT_TRUE(tick.date > from && tick.date <= to) << tick.date.toString().toStdString();

    const QString pdf = folder.file("empty.pdf");
    script.on("ChartPrintPreview", [&](QWidget& w) {
        auto& preview = static_cast<chart::ChartPrintPreview&>(w);
        // The .pdf ending makes QPrinter switch to PDF output by itself.
        preview.printer().setOutputFileName(pdf);
        clickButton(preview, "btnPrint");
        clickButton(preview, "btnClose");
    });
    chartWindow->findChild<QAction*>("mnPrint")->trigger();
    const QStringList pages = test::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("Planning"));
    // The label is looked for in the default locale's short form, so the check holds under other
    // regional settings too.
    EXPECT_TRUE(pages[0].contains(QLocale().toString(QDate(2006, 6, 1), QLocale::ShortFormat)))
        << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains("4714")) << pages[0].toStdString();
}

// As on a machine without printers: Print first, then the printer setup (Qt's own dialog) to
// choose a PDF file, then Print again in the same preview.
TEST_F(ChartWindow, PrintThatFailedIsTriedAgainAfterSetupChoseAFile) {
    addRows("Alpha", {QDate(2006, 2, 1), QDate(2006, 4, 1)}, 1, "Month");
    open(QDate(2006, 1, 1), QDate(2006, 12, 31));
    const QString pdf = folder.file("retried.pdf");
    test::PrintSetupScript choose(pdf);
    // Registered before the menu action like the preview's handler, because the setup dialog opens
    // while that handler is still running.
    script.on("PrintSetupDialog", [&](QWidget& w) { choose(w); });
    QString firstError;
    bool landscape = false;
    script.on("ChartPrintPreview", [&](QWidget& w) {
        auto& preview = static_cast<chart::ChartPrintPreview&>(w);
        preview.printer().setPrinterName(QString()); // also where a printer is installed
        const auto press = [&](const char* name) {
            QTest::mouseClick(preview.findChild<QPushButton*>(name), Qt::LeftButton);
        };
        press("btnPrint");
        // Read between the two attempts; the count of one at the end shows that the second print
        // added no error.
        firstError = dialogs.last(Kind::Error);
        press("btnSetup");
        landscape = preview.findChild<QRadioButton*>("rbLandscape")->isChecked();
        press("btnPrint");
        press("btnClose");
    });
    chartWindow->findChild<QAction*>("mnPrint")->trigger();
    EXPECT_EQ(firstError, platform::PrintTarget::noPrinterText());
    EXPECT_EQ(choose.okText, "OK");
    EXPECT_TRUE(landscape) << "the setup keeps the orientation";
    const QStringList pages = test::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("Planning"));
    EXPECT_TRUE(pages[0].contains("Alpha"));
    EXPECT_EQ(dialogs.count(Kind::Error), 1);
    // QDir leaves dot files out unless the Hidden flag is given.
    EXPECT_EQ(QDir(folder.path()).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList())
        << "no temporary file is left";
}

} // namespace
