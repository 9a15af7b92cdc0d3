// The two checklist reports and their common header, read back from printed PDFs.
#include "reportsupport.h"

#include "checklists/checklistreports.h"
#include "helperprocess.h"
#include "report/generator.h"
#include "store/catalogue.h"
#include "testfolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace korvex;
using namespace korvex::checklists;
using korvex::test::Item;

namespace {

// Each test starts with an empty lists folder, a red Logo.bmp in the databases folder and header
// inputs that point there. print() leaves the path of the last PDF in pdf, and logoColour() reads
// that file, so a print has to come before it.
class ChecklistReports : public ::testing::Test {
protected:
    void SetUp() override {
        databases = folder.mkdir("Databases");
        lists = folder.mkdir("Lists");
        writeLogo(Qt::red);
        // The date is fixed so that the printed text is known: March 5, 2024 has to come out as
        // "3/5/24".
        header = {"Acme Inspections Ltd", databases, QDate(2024, 3, 5)};
    }
    // One solid colour lets a single sampled pixel tell which logo was printed. A second call
    // overwrites the file, which is how a test replaces the logo.
    void writeLogo(const QColor& colour) {
        QImage logo(120, 60, QImage::Format_RGB32);
        logo.fill(colour);
        ASSERT_TRUE(logo.save(databases + "/Logo.bmp", "BMP"));
    }
    // Generates all pages before writing them, then returns the text read back from the PDF, one
    // string per page. Prints under the same name go to the same path, so only the latest can be
    // inspected.
    QStringList print(report::Report& r, const QString& name = "out.pdf") {
        report::ReportGenerator gen(r);
        gen.runToEnd();
        pdf = folder.file(name);
        EXPECT_TRUE(test::writePdf(gen.pages(), pdf));
        return test::pdfPages(pdf);
    }
    QStringList printList(const QString& file) {
        PrintError error;
        auto p = checklistPrint(file, header, error);
        EXPECT_EQ(error.kind, PrintError::Kind::None) << qPrintable(error.message);
        // EXPECT_EQ above does not stop the function, so a null result must be caught before it is
        // used. The empty list then fails the page count in the caller.
        if (!p)
            return {};
        // Both the table and the report are members of p, so p has to live until print() has gone
        // through the rows.
        EXPECT_TRUE(p->dbListut.isOpen());
        EXPECT_EQ(p->dbListut.openMode(), store::Table::OpenMode::ReadOnly);
        return print(p->qrListUt);
    }
    // The colour in the middle of the logo box on page 1 of the last PDF, as "red", "blue" or
    // "other" (the PDF's colours come back a shade off).
    QString logoColour(double leftMm, double topMm) {
        const QString png = folder.file("page.png");
        EXPECT_TRUE(test::pdfPageToPng(pdf, 1, png));
        const QImage page(png);
        // Converts millimetres to pixels at 72 per inch, one pixel per PDF point. For
        // logoColour(25, 15) the sample is at x = (25 + 2.65 + 25) * 72 / 25.4 = 149 and y = (15 +
        // 2.65 + 12.5) * 72 / 25.4 = 85, both rounded down.
        const double px = 72 / 25.4;
        const QColor c =
            page.pixelColor(int((leftMm + 2.65 + 25) * px), int((topMm + 2.65 + 12.5) * px));
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
            return "red";
        if (c.blue() > 200 && c.green() < 60 && c.red() < 60)
            return "blue";
        return "other";
    }

    test::TestFolder folder;
    QString databases;
    QString lists;
    report::HeaderInputs header;
    QString pdf;
};

TEST_F(ChecklistReports, EmptyListPrintsOnePageWithHeaderColumnTitlesAndPageOne) {
    const QStringList pages = printList(test::makeChecklist(lists, "Pumps", {}));
    ASSERT_EQ(pages.size(), 1);
    const QString& p = pages[0];
    EXPECT_LT(test::lineOf(p, "Checklist"), test::lineOf(p, "Pumps"));
    EXPECT_GE(test::lineOf(p, "Acme Inspections Ltd"), 0);
    EXPECT_GE(test::lineOf(p, "3/5/24"), 0);
    const int titles = test::lineOf(p, "Item");
    EXPECT_GT(titles, test::lineOf(p, "Pumps"));
    EXPECT_EQ(titles, test::lineOf(p, "checked"));
    // The page number is the last text on the page, so trimming the end and taking the last line
    // finds it.
    EXPECT_EQ(p.trimmed().split('\n').last().trimmed(), "1");
}

TEST_F(ChecklistReports, FortyItemsRunOntoFurtherPagesWithContinuedNumbers) {
    QList<Item> items;
    // Odd items get the shorter text and even ones the longer, so neighbouring rows differ in
    // length.
    for (int i = 1; i <= 40; ++i)
        items.append({QString("Pump %1").arg(i), test::longText(i % 2 ? 120 : 190, "part")});
    const QStringList pages = printList(test::makeChecklist(lists, "Pumps", items));
    ASSERT_GE(pages.size(), 4);
    // Counts on across the pages and is not reset, so a page that started again at 1 would find no
    // row and fail.
    int item = 1;
    for (int n = 0; n < pages.size(); ++n) {
        const QString& p = pages[n];
        EXPECT_EQ(p.contains("Checklist"), n == 0) << "title band on page 1 only";
        EXPECT_EQ(p.contains("Acme Inspections Ltd"), n == 0);
        const int titles = test::lineOf(p, "checked");
        ASSERT_GE(titles, 0) << "column titles on page " << n + 1;
        EXPECT_EQ(test::lineOf(p, "Item"), titles);
        const QStringList lines = p.split('\n');
        int signs = 0;
        for (const QString& l : lines)
            signs += l.contains("______________") ? 1 : 0;
        int firstOnPage = item;
        // Takes the items in order, each searched for below the line of the one before and the
        // first below the column titles. The first item not found ends the page and is looked for
        // again on the next one, so after the loop item - firstOnPage is the number of rows on
        // this page.
        for (int at = titles;; ++item) {
            // arg() fills in both places: item 7 gives "^\s*7\s+Pump 7$". The anchors keep item 1
            // from matching the row of item 10.
            const QRegularExpression row(QString("^\\s*%1\\s+Pump %1$").arg(item));
            int found = -1;
            for (int k = at; k < lines.size() && found < 0; ++k)
                if (row.match(lines[k]).hasMatch())
                    found = k;
            if (found < 0)
                break;
            at = found + 1;
        }
        EXPECT_GT(item, firstOnPage) << "items on page " << n + 1;
        EXPECT_EQ(signs, item - firstOnPage) << "a line to sign per item";
        EXPECT_EQ(p.trimmed().split('\n').last().trimmed(), QString::number(n + 1));
    }
    // item stands one past the last row found, so 41 means that all 40 were printed, in order and
    // without a gap.
    EXPECT_EQ(item, 41);

    const QString dir = test::buildDir() + "/screenshots";
    QDir().mkpath(dir);
    EXPECT_TRUE(test::pdfPageToPng(pdf, 1, dir + "/checklist_print_page1.png"));
    QFile::copy(pdf, dir + "/checklist_print.pdf");
}

TEST_F(ChecklistReports, ListNameStandsUnderTheTitleAndLogoIsDrawn) {
    const QStringList pages = printList(test::makeChecklist(lists, "Pumps", {{"Pump", "Oil"}}));
    ASSERT_EQ(pages.size(), 1);
    const int title = test::lineOf(pages[0], "Checklist");
    EXPECT_GT(test::lineOf(pages[0], "Pumps"), title);
    // The checklist print has its logo box at 15 mm from the top, the test print at 10 mm, hence
    // the different arguments in the two logo tests.
    EXPECT_EQ(logoColour(25, 15), "red");
}

TEST_F(ChecklistReports, RenamedListFileGivesTheEnginesErrorAndNoPreview) {
    const QString file = test::makeChecklist(lists, "Pumps", {{"Pump", "Oil"}});
    // The data and index files are renamed together, while the index inside is still called
    // "Pumps". The refusal therefore does not come from a missing index file.
    ASSERT_TRUE(QFile::rename(file, lists + "/Valves.DAT"));
    QFile::rename(lists + "/Pumps.IDX", lists + "/Valves.IDX");
    PrintError error;
    EXPECT_EQ(checklistPrint(lists + "/Valves.DAT", header, error), nullptr);
    EXPECT_EQ(error.kind, PrintError::Kind::List);
    EXPECT_TRUE(error.message.contains("Valves")) << qPrintable(error.message);
}

TEST_F(ChecklistReports, ListHeldExclusivelyByAnotherProgramCannotBePrinted) {
    const QString file = test::makeChecklist(lists, "Pumps", {{"Pump", "Oil"}});
    test::HelperProcess editor({"open", "exclusive", lists, "Pumps.DAT"});
    // Waiting for the helper's word makes sure that the other process has the file before the
    // print tries to open it.
    ASSERT_EQ(editor.waitFor("OPEN"), "OPEN");
    PrintError error;
    EXPECT_EQ(checklistPrint(file, header, error), nullptr);
    EXPECT_EQ(error.kind, PrintError::Kind::List);
    EXPECT_FALSE(error.message.isEmpty());
}

TEST_F(ChecklistReports, TestPrintOfANewListInKeyOrder) {
    store::createTableIfMissing(databases, store::tables::Glist, store::layouts::glist());
    store::Table templist;
    store::buildMemoryTable(databases, store::tables::Glist, templist, "TemplistReportTest");
    templist.setIndexName("Key");
    templist.open();
    // The rows go in as 3, 1, 2, so only reading by the "Key" index can print them as 1, 2, 3.
    for (int key : {3, 1, 2}) {
        templist.append();
        templist.setValue("Key", key);
        templist.setValue("Object", QString("Valve %1").arg(key));
        templist.setValue("Check", QString("Check %1").arg(key));
        templist.post();
    }
    templist.edit(); // a pending edit is stored before the rows are read
    // The cursor is still on the row posted last, key 2, so this changes Valve 2. There is no
    // post() here: the report has to store the edit itself.
    templist.setValue("Check", "Check 2 edited");
    PrintError error;
    auto r = testListReport(templist, header, error);
    ASSERT_NE(r, nullptr) << qPrintable(error.message);
    const QStringList pages = print(*r);
    ASSERT_EQ(pages.size(), 1);
    const QString& p = pages[0];
    EXPECT_GE(test::lineOf(p, "Test print:"), 0);
    EXPECT_LT(test::lineOf(p, "Checklist"), test::lineOf(p, "Test print:"));
    const int one = test::lineOf(p, "Valve 1");
    const int two = test::lineOf(p, "Valve 2");
    EXPECT_GT(one, test::lineOf(p, "Item"));
    EXPECT_LT(one, two);
    EXPECT_LT(two, test::lineOf(p, "Valve 3"));
    EXPECT_GE(test::lineOf(p, "Check 2 edited"), 0);
    // The number at the start of the line must be 1 for the row with key 1, although that row was
    // appended second.
    EXPECT_TRUE(QRegularExpression("^\\s*1\\s+Valve 1").match(p.split('\n')[one]).hasMatch());
}

TEST_F(ChecklistReports, TestPrintWithoutAnOpenList) {
    // Never given a name nor opened, so the report has to check the table's state before it reads
    // from it.
    store::Table none;
    PrintError error;
    EXPECT_EQ(testListReport(none, header, error), nullptr);
    EXPECT_EQ(error.kind, PrintError::Kind::NoOpenList);
    EXPECT_EQ(error.message, "No open list");
}

TEST_F(ChecklistReports, ReplacedLogoShowsAtTheNextTestPrint) {
    store::Table list;
    list.setTableName(test::makeChecklist(lists, "Pumps", {{"Pump", "Oil"}}));
    list.setIndexName("Pumps");
    // The test print reads through the handle it is given, so an exclusive hold by this same table
    // does not stop it.
    list.setOpenMode(store::Table::OpenMode::Exclusive);
    list.open();
    PrintError error;
    auto first = testListReport(list, header, error);
    ASSERT_NE(first, nullptr);
    print(*first);
    EXPECT_EQ(logoColour(25, 10), "red");
    writeLogo(Qt::blue);
    // The list has stayed open since the first print, so the blue logo shows that the picture is
    // read from disk for each report and not kept from the one before.
    auto second = testListReport(list, header, error);
    ASSERT_NE(second, nullptr);
    print(*second);
    EXPECT_EQ(logoColour(25, 10), "blue");
}

// The company name keeps its place in both headers, right-aligned on the band's edge, and stays
// clear of the logo and the title however long it is: whole while it fits, smaller down to 7 pt,
// then wrapped and cut.
class ChecklistHeaderName : public ChecklistReports, public ::testing::WithParamInterface<int> {
protected:
    // Finds the company name among the items of the first page and compares its ink with the page
    // edges; top is the name's distance below the top margin in this report's header. The ink has
    // to end exactly at the right margin, whatever the length.
    void check(const report::Report& r, double top) {
        report::ReportGenerator gen(r);
        gen.runToEnd();
        ASSERT_FALSE(gen.pages().isEmpty());
        const test::HeaderName found = test::headerName(r, gen.pages().first(), header.companyName);
        EXPECT_TRUE(found.faults.isEmpty()) << qPrintable(found.faults.join('\n'));
        ASSERT_FALSE(found.lines.isEmpty());
        const QRectF first = found.lines.first().inkRect();
        EXPECT_NEAR(first.right(), r.pageSize.width() - r.margins.right(), 1e-6);
        EXPECT_NEAR(first.top(), r.margins.top() + top, 1e-6);
        // Names of 10 and 51 characters must be shown in full. The longest one may be cut, but
        // then has to end in an ellipsis.
        if (GetParam() <= 51) {
            EXPECT_EQ(found.shown(), header.companyName);
        } else {
            EXPECT_TRUE(found.shown().endsWith(QStringLiteral("\u2026")) ||
                        found.shown() == header.companyName)
                << qPrintable(found.shown());
        }
        // Only the shortest name is held to the full 12 pt; the longer ones may shrink.
        if (GetParam() == 10) {
            EXPECT_EQ(found.lines.first().font.pointSize, 12);
        }
        // For people to look at.
        const QString dir = test::buildDir() + "/screenshots";
        QDir().mkpath(dir);
        const QString name = QString("%1_header_%2").arg(r.name).arg(GetParam());
        EXPECT_TRUE(test::writePdf(gen.pages(), dir + "/" + name + ".pdf"));
        EXPECT_TRUE(test::pdfPageToPng(dir + "/" + name + ".pdf", 1, dir + "/" + name + ".png"));
    }
};

TEST_P(ChecklistHeaderName, StaysInItsPlaceOnBothPrints) {
    header.companyName = test::companyNameOf(GetParam());
    ASSERT_EQ(header.companyName.size(), GetParam());
    const QString file = test::makeChecklist(lists, "Pumps", {{"Pump", "Oil"}});
    {
        SCOPED_TRACE("checklist print");
        PrintError error;
        auto p = checklistPrint(file, header, error);
        ASSERT_NE(p, nullptr) << qPrintable(error.message);
        // The two headers place the name at different heights, so each print passes its own
        // distance.
        check(p->qrListUt, 6.35);
    }
    SCOPED_TRACE("test print");
    store::Table list;
    list.setTableName(file);
    list.setIndexName("Pumps");
    list.open();
    PrintError error;
    auto r = testListReport(list, header, error);
    ASSERT_NE(r, nullptr) << qPrintable(error.message);
    check(*r, 10.58);
}

// One length for each way of fitting: 10 at full size, 51 still whole, 190 long enough to need
// wrapping.
INSTANTIATE_TEST_SUITE_P(Lengths, ChecklistHeaderName, ::testing::Values(10, 51, 190));

// One unusable logo; what also becomes the end of the test's name, so it may hold only letters,
// digits and underscores and must differ from case to case.
struct BadLogo {
    const char* what;
    QByteArray bytes; // empty: no file at all
};

class ChecklistReportsBadLogo : public ChecklistReports,
                                public ::testing::WithParamInterface<BadLogo> {};

TEST_P(ChecklistReportsBadLogo, NeitherPrintGivesAPreview) {
    // SetUp() has already written a good logo, which has to go first, or the "missing" case would
    // find it.
    QFile::remove(databases + "/Logo.bmp");
    if (!GetParam().bytes.isEmpty()) {
        QFile f(databases + "/Logo.bmp");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().bytes);
    }
    const QString file = test::makeChecklist(lists, "Pumps", {{"Pump", "Oil"}});
    PrintError error;
    EXPECT_EQ(checklistPrint(file, header, error), nullptr);
    EXPECT_EQ(error.kind, PrintError::Kind::Logo);
    // The user has to be told which file is at fault, in the path style of the platform.
    EXPECT_TRUE(error.message.contains(QDir::toNativeSeparators(databases + "/Logo.bmp")))
        << qPrintable(error.message);
    store::Table list;
    list.setTableName(file);
    list.setIndexName("Pumps");
    list.open();
    EXPECT_EQ(testListReport(list, header, error), nullptr);
    EXPECT_EQ(error.kind, PrintError::Kind::Logo);
}

// A picture that is valid in itself but is no bitmap. It is stored under the name Logo.bmp, so it
// has to be refused by its content and not by its extension.
QByteArray pngBytes() {
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// A bitmap header that claims 60000 x 60000 pixels.
QByteArray hugeBmp() {
    QByteArray b("BM");
    // Bitmap headers store numbers with the lowest byte first: 60000 is 0xEA60 and is written as
    // 60 EA 00 00.
    auto le32 = [&b](quint32 v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xff));
    };
    auto le16 = [&b](quint16 v) {
        b.append(char(v & 0xff));
        b.append(char(v >> 8));
    };
    // File header of 14 bytes with the "BM" mark: the total size of 70, a reserved field, and the
    // offset of the pixels, 54.
    le32(54 + 16);
    le32(0);
    le32(54);
    // Info header of 40 bytes, which brings the headers to 14 + 40 = 54. Width and height follow
    // its size field.
    le32(40);
    le32(60000);
    le32(60000);
    le16(1);
    // At 24 bits a pixel the claimed picture would take 60000 * 60000 * 3 = 10.8 billion bytes,
    // while only 16 bytes of pixels follow. The reader has to refuse it without trusting the
    // claimed size.
    le16(24);
    le32(0);
    le32(16);
    le32(2835);
    le32(2835);
    le32(0);
    le32(0);
    b.append(QByteArray(16, '\0'));
    return b;
}

INSTANTIATE_TEST_SUITE_P(Report, ChecklistReportsBadLogo,
                         ::testing::Values(BadLogo{"missing", {}},
                                           BadLogo{"text", "not a picture at all"},
                                           BadLogo{"png", pngBytes()}, BadLogo{"huge", hugeBmp()}),
                         [](const auto& p) { return std::string(p.param.what); });

} // namespace
