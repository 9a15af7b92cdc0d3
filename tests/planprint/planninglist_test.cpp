// The planning list report over a filled ScheduleM, read back from the PDF it prints.
#include "planprint/planninglist.h"
#include "planprint/workrow.h"
#include "planprintfixture.h"
#include "qtprinters.h"
#include "report/generator.h"
#include "reportsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>

using namespace korvex;
using planprint::PrintChoice;
using planprint::PrintRange;

namespace {

const QDate March1(2005, 3, 1);
const QDate March31(2005, 3, 31);

class PlanningList : public test::PlanPrintFixture {
protected:
    // The header gets the folder that writeLogo saves into, and the fixture's day as the printing
    // date. A test that wants another company name has to set it before the report is made.
    void SetUp() override {
        PlanPrintFixture::SetUp();
        header = {"Acme Inspections Ltd", folder.path(), clock.today()};
    }
    // Solid red lets a test find the logo on the page by its colour. A failed ASSERT here leaves
    // only this helper, and the calling test runs on.
    void writeLogo() {
        QImage logo(120, 60, QImage::Format_RGB32);
        logo.fill(Qt::red);
        ASSERT_TRUE(logo.save(folder.file("Logo.bmp"), "BMP"));
    }
    // The list of ScheduleM, printed to a PDF; the text of each page.
    QStringList print() {
        // The report is made on the first call and kept, so a second print() in a test reuses it
        // and takes just the new choice. The generator is new on each call.
        if (!report)
            report =
                std::make_unique<report::Report>(planprint::planningListReport(scheduleM, header));
        report::ReportGenerator generator(*report, planprint::planningListParameters(choice));
        generator.runToEnd();
        pdf = folder.file("list.pdf");
        EXPECT_TRUE(test::writePdf(generator.pages(), pdf));
        return test::pdfPages(pdf);
    }
    // All events From..To into ScheduleM, then the list.
    QStringList printAll(QDate from, QDate to) {
        // This printAll hides the fixture's, so the fill has to be called by its qualified name;
        // unqualified, the call would come back here.
        prepare();
        PlanPrintFixture::printAll(from, to);
        choice = {PrintRange::AllEvents, from, to};
        return print();
    }
    // Whether the page's picture is dark somewhere in a small box (in mm from the paper's
    // corner).
    bool darkIn(const QImage& page, double leftMm, double topMm, double widthMm, double heightMm,
                QColor* colour = nullptr) const {
        // Pixels per millimetre in a picture of 72 dots per inch. A box from 31.7 mm down, 1 mm
        // high, covers the pixel rows 89 to 92.
        const double px = 72 / 25.4;
        for (int y = int(topMm * px); y <= int((topMm + heightMm) * px); ++y)
            for (int x = int(leftMm * px); x <= int((leftMm + widthMm) * px); ++x)
                if (page.pixelColor(x, y).lightness() < 160) {
                    // The first dark pixel, going row by row from the top, gives the colour. Pure
                    // red has a lightness of about 127, so it counts as dark under the limit of
                    // 160 while white, at 255, does not.
                    if (colour)
                        *colour = page.pixelColor(x, y);
                    return true;
                }
        return false;
    }

    report::HeaderInputs header;
    PrintChoice choice;
    std::unique_ptr<report::Report> report;
    // Set by print(), for tests that also want a picture of a page.
    QString pdf;
};

TEST_F(PlanningList, HeadingNamesTheRangeAndTheDatesAnewForEveryGeneration) {
    test::IsoDates iso;
    writeLogo();
    addRow("Pumps", QDate(2005, 3, 10));
    QStringList pages = printAll(March1, March31);
    ASSERT_EQ(pages.size(), 1);
    const QString& p = pages[0];
    const int title = test::lineOf(p, "Planning");
    ASSERT_GE(title, 0);
    EXPECT_GT(test::lineOf(p, "Acme Inspections Ltd"), title - 1);
    const int range = test::lineOf(p, "All events");
    EXPECT_GT(range, title);
    const int dates = test::lineOf(p, "2005-03-01");
    EXPECT_GT(dates, range);
    EXPECT_TRUE(p.split('\n')[dates].contains("2005-03-31"));
    const int printed = test::lineOf(p, "Printed");
    EXPECT_GE(printed, dates);
    EXPECT_TRUE(p.split('\n')[printed].contains("2006-03-15"));
    EXPECT_GT(test::lineOf(p, "Pumps"), test::lineOf(p, "Start date"));

    const QString png = folder.file("page.png");
    ASSERT_TRUE(test::pdfPageToPng(pdf, 1, png));
    const QImage page(png);
    // The short line between the dates, 22.2 mm down the title band, which starts at 10 mm.
    EXPECT_TRUE(darkIn(page, 25 + 86.5, 10 + 21.7, 5, 1)) << "the line between the dates";
    QColor logo;
    // A box of 2 by 2 mm that lies on the logo; its red part tells the logo from black text or
    // lines.
    EXPECT_TRUE(darkIn(page, 25 + 20, 10 + 12, 2, 2, &logo));
    EXPECT_GT(logo.red(), 200) << "the logo";

    // Printing again from the preview works the heading out anew.
    choice = {PrintRange::SelectedEvents, QDate(2005, 4, 1), QDate(2005, 4, 30)};
    // ScheduleM is not filled again, so the rows are still those of March; the heading has to
    // follow the new choice alone.
    pages = print();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_GE(test::lineOf(pages[0], "Selection of events"), 0);
    EXPECT_LT(test::lineOf(pages[0], "All events"), 0);
    EXPECT_GE(test::lineOf(pages[0], "2005-04-30"), 0);
}

TEST_F(PlanningList, LongEventNameWrapsWithinItsColumn) {
    const QString name = "Sprinkler valves and alarm bells of the west wing";
    addRow(name, QDate(2005, 3, 10));
    addRow("Zeta", QDate(2005, 3, 11));
    const QStringList lines = printAll(March1, March31).value(0).split('\n');
    int first = -1;
    for (int i = 0; i < lines.size() && first < 0; ++i)
        if (lines[i].contains("Sprinkler"))
            first = i;
    ASSERT_GE(first, 0);
    // The text of the page keeps its columns, so a wrapped name goes on in the lines below, up to
    // the row of Zeta. Joined with single spaces, the parts must give the end of the name again.
    const QString& row = lines[first];
    EXPECT_FALSE(row.contains("west wing")) << "the name wraps";
    QString rest;
    for (int i = first + 1; i < lines.size() && !lines[i].contains("Zeta"); ++i)
        rest += lines[i].simplified() + ' ';
    EXPECT_TRUE((row.simplified() + ' ' + rest).contains("west wing"));
    // What stands from the name's start to the end of the line must be a beginning of the name, so
    // a word cut wrongly or text of another column on that line fails the test.
    EXPECT_TRUE(name.startsWith(row.mid(row.indexOf("Sprinkler")).simplified()));
    // The next row starts below the wrapped name and its columns stand where this row's do.
    const int zeta = test::lineOf(lines.join('\n'), "Zeta");
    EXPECT_GT(zeta, first + 1);
    EXPECT_EQ(lines[zeta].indexOf("Zeta"), row.indexOf("Sprinkler"));
}

// The company name stays right-aligned in its place, clear of the logo, the title and the range
// caption of either range, however long it is.
class PlanningListHeaderName : public PlanningList, public ::testing::WithParamInterface<int> {};

TEST_P(PlanningListHeaderName, StaysClearOfTheLogoTitleAndCaption) {
    writeLogo();
    header.companyName = test::companyNameOf(GetParam());
    ASSERT_EQ(header.companyName.size(), GetParam());
    // No event is added, as the heading is what counts here. The report is made directly instead
    // of through print(), because the check needs the positions of the page items and not the text
    // of a PDF.
    prepare();
    PlanPrintFixture::printAll(March1, March31);
    const report::Report r = planprint::planningListReport(scheduleM, header);
    // One report serves both ranges; the captions differ in length, and so does the room they
    // leave for the name.
    for (const PrintRange range : {PrintRange::AllEvents, PrintRange::SelectedEvents}) {
        SCOPED_TRACE(range == PrintRange::AllEvents ? "All events" : "Selection of events");
        report::ReportGenerator generator(
            r, planprint::planningListParameters({range, March1, March31}));
        generator.runToEnd();
        ASSERT_FALSE(generator.pages().isEmpty());
        const test::HeaderName found =
            test::headerName(r, generator.pages().first(), header.companyName);
        EXPECT_TRUE(found.faults.isEmpty()) << qPrintable(found.faults.join('\n'));
        ASSERT_FALSE(found.lines.isEmpty());
        // The right edge of the first line's ink must meet the right margin, whatever the length,
        // and its top stands 9.5 mm below the top margin.
        const QRectF first = found.lines.first().inkRect();
        EXPECT_NEAR(first.right(), r.pageSize.width() - r.margins.right(), 1e-6);
        EXPECT_NEAR(first.top(), r.margins.top() + 9.5, 1e-6);
        EXPECT_TRUE(found.lines.first().font.bold);
        // The short name must appear whole. For 51 and 190 characters the test asks for place,
        // bold type and freedom from faults, not for the full text.
        if (GetParam() == 10) {
            EXPECT_EQ(found.shown(), header.companyName);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, PlanningListHeaderName, ::testing::Values(10, 51, 190));

TEST_F(PlanningList, TitleBandOnPageOneAndColumnHeadersOnEveryPage) {
    writeLogo();
    // The dates start over after 28 rows: Event 27 is on 28 March and Event 28 on 1 March again,
    // so a list sorted by date would fail the order check below. The two-digit numbers keep Event
    // 01 from matching inside Event 10.
    for (int i = 0; i < 70; ++i)
        addRow(QString("Event %1").arg(i, 2, 10, QChar('0')), QDate(2005, 3, 1 + i % 28));
    const QStringList pages = printAll(March1, March31);
    ASSERT_GE(pages.size(), 2);
    // Runs on across the pages: a row not found on one page ends the search there and is the first
    // one looked for on the next.
    int next = 0;
    for (int n = 0; n < pages.size(); ++n) {
        const QString& p = pages[n];
        EXPECT_EQ(p.contains("Planning"), n == 0) << "page " << n + 1;
        EXPECT_EQ(p.contains("Acme Inspections Ltd"), n == 0);
        const int headers = test::lineOf(p, "Start date");
        ASSERT_GE(headers, 0) << "headers on page " << n + 1;
        for (const char* title : {"End date", "Event", "Checklist", "Finished"})
            EXPECT_TRUE(p.split('\n')[headers].contains(title)) << title;
        // The rows in the order they were appended, each once.
        for (int at = headers; next < 70; ++next) {
            const int line = test::lineOf(p, QString("Event %1").arg(next, 2, 10, QChar('0')), at);
            if (line < 0)
                break;
            // The search goes on below the row just found, so a row printed above its predecessor
            // is not found.
            at = line + 1;
        }
    }
    EXPECT_EQ(next, 70);

    const QString dir = test::buildDir() + "/screenshots";
    QDir().mkpath(dir);
    EXPECT_TRUE(test::pdfPageToPng(pdf, 1, dir + "/planning_list_page1.png"));
}

TEST_F(PlanningList, RowsInTheOrderAppendedWithAnEmptyFinishedBlank) {
    prepare();
    scheduleM.open();
    // Rows go straight into ScheduleM, past Schedule and the fill, so the order of appending is
    // known. Beta comes before Alpha to tell that order from an alphabetical one.
    planprint::WorkRow beta{QDate(2005, 3, 7), QDate(2005, 3, 21), "Beta", "Pumps", 2, "Week", 0,
                            QDate(2005, 3, 20)};
    planprint::WorkRow alpha = beta;
    alpha.event = "Alpha";
    // A null date stands for work not finished and must print as nothing.
    alpha.finished = QDate();
    planprint::appendWorkRow(scheduleM, beta);
    planprint::appendWorkRow(scheduleM, alpha);
    choice = {PrintRange::AllEvents, March1, March31};
    const QString p = print().value(0);
    const int b = test::lineOf(p, "Beta");
    const int a = test::lineOf(p, "Alpha");
    ASSERT_GE(b, 0);
    EXPECT_GT(a, b) << "appended first, printed first";
    const QStringList lines = p.split('\n');
    // Without IsoDates the dates follow the default locale, here month/day/year. Collapsing the
    // spaces between columns lets the row's end be compared: checklist and finish date for Beta,
    // the checklist alone for Alpha.
    EXPECT_TRUE(lines[b].simplified().endsWith("Pumps 3/20/05")) << lines[b].toStdString();
    EXPECT_TRUE(lines[a].simplified().endsWith("Pumps")) << lines[a].toStdString();
    EXPECT_TRUE(lines[a].simplified().startsWith("3/7/05 3/21/05"));
}

// A name may hold letters of other languages, arrows, symbols and CJK characters: each prints,
// in a font installed for it when the report's font lacks it, and reads back from the PDF.
TEST_F(PlanningList, LettersSymbolsAndCjkOfANamePrintAsText) {
    const QStringList pieces{"Åland", "Straße", "→", "✅", "☎", "消防点検", "점검"};
    addRow(pieces.join(' '), QDate(2005, 3, 10));
    const QString p = printAll(March1, March31).value(0);
    for (const QString& piece : pieces)
        EXPECT_TRUE(p.contains(piece)) << piece.toStdString() << " in\n" << p.toStdString();
}

// A logo that cannot be read leaves the picture out and nothing else.
class PlanningListLogo : public PlanningList, public ::testing::WithParamInterface<QByteArray> {};

TEST_P(PlanningListLogo, UnreadableLogoStillPrintsRowsAndCompanyName) {
    // A null parameter means no logo file at all. Otherwise the bytes are written, and the QFile
    // closes at the end of this block, so they are on disk before the list is printed.
    if (!GetParam().isNull()) {
        QFile f(folder.file("Logo.bmp"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam());
    }
    addRow("Pumps", QDate(2005, 3, 10));
    addRow("Valves", QDate(2005, 3, 11));
    const QString p = printAll(March1, March31).value(0);
    for (const char* text : {"Acme Inspections Ltd", "Planning", "Pumps", "Valves"})
        EXPECT_GE(test::lineOf(p, text), 0) << text;
}

// The second value begins with the two letters that mark a BMP file but has no picture behind
// them, so the file exists and reading it fails.
INSTANTIATE_TEST_SUITE_P(PlanningList, PlanningListLogo,
                         ::testing::Values(QByteArray(), QByteArray("BM not a picture at all")));

} // namespace
