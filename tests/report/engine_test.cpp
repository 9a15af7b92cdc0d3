// The report engine: bands onto pages, pages into a PDF, read back with pdftotext.
#include "memoryrows.h"
#include "reportsupport.h"

#include "report/generator.h"
#include "report/textmeasure.h"
#include "testfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace korvex;
using namespace korvex::report;
using korvex::test::Item;

namespace {

// Left margin of the sample report. An item's place on the page is this plus the element's own x,
// so the tests add it when they look for an item.
constexpr double Left = 25;

// Files each pair under the keys Object and Check, the names the sample's detail fields ask for.
// It returns the MemoryRows itself, not the base class, so that a test can set failAt and read how
// often the rows were begun and ended.
std::shared_ptr<test::MemoryRows> listRows(const QList<Item>& items) {
    QList<QVariantHash> rows;
    for (const Item& item : items)
        rows.append({{"Object", item.first}, {"Check", item.second}});
    return std::make_shared<test::MemoryRows>(rows);
}

// Builds a report with a title, column header, detail and page footer. A test varies the rows,
// which may be null, the title's height, which can push the first detail band off page 1, and
// whether the header moves with that band.
Report sampleReport(std::shared_ptr<RowSource> rows, double titleHeight = 30, bool linked = true) {
    Report r;
    r.margins = QMarginsF(Left, 15, 15, 15);
    r.rows = std::move(rows);
    r.printDate = QDate(2024, 3, 5);
    r.detailLinkedToHeader = linked;
    Band title{QStringLiteral("Title"), titleHeight, true, {}};
    title.add(
        Element::label("Head", "Inspection list").atTop(4).centred().withFont({"Arial", 14, true}));
    title.add(Element::parameter("Run", "Run").at(0, 4));
    title.add(Element::printDate("Date").atTop(20).rightAligned());
    r.titleBand = title;
    Band header{QStringLiteral("Header"), 10, true, {}};
    header.add(Element::label("ItemCaption", "Item").at(0, 4));
    header.add(Element::label("CheckedCaption", "checked").at(135, 4));
    r.columnHeader = header;
    Band detail{QStringLiteral("Detail"), 18, false, {}};
    detail.add(Element::itemNumber("Nr").at(0, 2));
    detail.add(Element::field("Obj", "Object").at(14.5, 2.6));
    // Starts at 10 in a band 18 high and wraps at a width of 128. Text of more lines makes the
    // band grow, which the long Check test measures.
    detail.add(Element::field("Chk", "Check").at(9, 10).wrapped(128));
    r.detail = detail;
    Band footer{QStringLiteral("Footer"), 10, false, {}};
    footer.add(Element::pageNumber("PageNo").atTop(2.6).rightAligned());
    r.pageFooter = footer;
    return r;
}

class Engine : public ::testing::Test {
protected:
    // Runs the generator through in one go, without an event loop, and hands the pages back by
    // value, since the generator is gone on return.
    QList<Page> generate(const Report& r, const Parameters& parameters = {}) {
        ReportGenerator gen(r, parameters);
        gen.runToEnd();
        return gen.pages();
    }
    // Returns one string per page. The path stays in pdf, so that a test can go on to read words
    // or draw a picture from the same file; a second call moves pdf on to the file it writes.
    QStringList printed(const QList<Page>& pages, const QString& name = "report.pdf") {
        pdf = folder.file(name);
        EXPECT_TRUE(test::writePdf(pages, pdf));
        return test::pdfPages(pdf);
    }
    test::TestFolder folder;
    QString pdf;
};

TEST_F(Engine, EveryRowInOrderTitleOnceHeaderAndPageNumberOnEveryPage) {
    QList<Item> items;
    // Numbers are padded to three digits, so that Object 001 cannot be found inside the text of
    // another row, as Object 1 would be in Object 10.
    for (int i = 1; i <= 60; ++i)
        items.append({QString("Object %1").arg(i, 3, 10, QChar('0')),
                      QString("Check text %1").arg(i, 3, 10, QChar('0'))});
    Report r = sampleReport(listRows(items));
    const QList<Page> pages = generate(r);
    const QStringList text = printed(pages);
    ASSERT_GT(pages.size(), 3);
    ASSERT_EQ(text.size(), pages.size());

    // Counts across the pages: each page must go on with the row after the last one found on the
    // page before.
    int row = 1;
    for (int p = 0; p < text.size(); ++p) {
        const QString& page = text.at(p);
        EXPECT_EQ(page.contains("Inspection list"), p == 0) << "page " << p + 1;
        EXPECT_EQ(page.contains("3/5/24"), p == 0) << "page " << p + 1;
        const int header = test::lineOf(page, "Item");
        ASSERT_GE(header, 0) << "page " << p + 1;
        EXPECT_GE(test::lineOf(page, "checked"), header);
        const QStringList lines = page.trimmed().split('\n');
        EXPECT_EQ(lines.last().trimmed(), QString::number(p + 1));
        int at = header;
        // Takes rows until one is not on this page; row is not raised then, so the next page looks
        // for the same one.
        for (;; ++row) {
            const QString object = QString("Object %1").arg(row, 3, 10, QChar('0'));
            const int line = test::lineOf(page, object, at);
            if (line < 0)
                break;
            const QRegularExpression numbered(QString("^\\s*%1\\s+%2").arg(row).arg(object));
            EXPECT_TRUE(numbered.match(page.split('\n').at(line)).hasMatch()) << row;
            const QString check = QString("Check text %1").arg(row, 3, 10, QChar('0'));
            EXPECT_GT(test::lineOf(page, check, line), line) << "its Check below it";
            // Going on below the line just found is what makes the order of the rows count.
            at = line + 1;
        }
    }
    // The counter is raised after each row found, so 60 rows leave it at 61.
    EXPECT_EQ(row, 61) << "every row printed once, in order";

    const QString dir = test::buildDir() + "/screenshots";
    QDir().mkpath(dir);
    const QString png = dir + "/report_engine_page1.png";
    ASSERT_TRUE(test::pdfPageToPng(pdf, 1, png));
    EXPECT_GT(QFileInfo(png).size(), 1000);
}

TEST_F(Engine, LongCheckWrapsInsideItsWidthAndGrowsItsBand) {
    const QString check = test::longText(250, "word");
    Report r = sampleReport(listRows({{"Pump A", check}, {"Pump B", "short"}}));
    const QList<Page> pages = generate(r);
    ASSERT_EQ(pages.size(), 1);

    TextMeasure measure;
    QStringList pieces;
    QList<double> numberTops;
    for (const PageItem& item : pages[0].items) {
        if (item.kind != PageItem::Kind::Text)
            continue;
        // Pieces of the long Check are known by their left edge, 25 + 9 = 34. The second row's
        // Check stands at the same edge and is left out by its text.
        if (qFuzzyCompare(item.rect.left(), Left + 9) && item.text != "short") {
            pieces << item.text;
            EXPECT_LE(measure.width(item.text, item.font), 128.0 + 1e-6) << qPrintable(item.text);
        }
        // Picks the two row numbers. The page number is also a 1, but it is right-aligned and so
        // does not count.
        if (item.align == Align::Left && qFuzzyCompare(item.rect.left(), Left) &&
            (item.text == "1" || item.text == "2"))
            numberTops << item.rect.top();
    }
    ASSERT_GE(pieces.size(), 3);
    // Lines break at spaces and the space at a break is dropped, so joining the pieces with one
    // space must give the text back.
    EXPECT_EQ(pieces.join(' '), check.trimmed());
    ASSERT_EQ(numberTops.size(), 2);
    const double spacing = measure.lineSpacing(Font());
    // The first line is within the band's 18, each further one adds a line spacing: with 3 pieces
    // the second row starts 18 + 2 spacings below the first.
    EXPECT_NEAR(numberTops[1] - numberTops[0], 18 + (pieces.size() - 1) * spacing, 1e-6);

    const QString all = printed(pages).join('\n');
    int at = 0;
    for (int w = 1; w <= 30; ++w) {
        const int found = all.indexOf(QRegularExpression(QString("\\bword%1\\b").arg(w)), at);
        ASSERT_GE(found, 0) << w;
        at = found;
    }
}

// The layout shapes each text once and the painter draws those glyphs: on paper they stand
// where the same texts shaped again at painting stand, in every alignment.
TEST_F(Engine, ShapedTextPrintsWhereTextShapedWhenPaintedWould) {
    Report r =
        sampleReport(listRows({{"Pump A", test::longText(250, "word")}, {"Pump B", "short"}}));
    const QList<Page> shaped = generate(r);
    // The copy shares its data with shaped until it is written to; the loop below then changes
    // plain alone.
    QList<Page> plain = shaped;
    int cleared = 0;
    for (Page& page : plain)
        for (PageItem& item : page.items)
            if (!item.glyphs.isEmpty()) {
                item.glyphs.clear();
                ++cleared;
            }
    // Shows that the layout had shaped its texts. With nothing cleared, both files would come from
    // the same pages and the comparison would prove nothing.
    ASSERT_GT(cleared, 6);
    printed(shaped, "shaped.pdf");
    const QList<test::PdfWord> a = test::pdfWords(pdf);
    printed(plain, "plain.pdf");
    const QList<test::PdfWord> b = test::pdfWords(pdf);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 30);
    for (qsizetype i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].word, b[i].word);
        EXPECT_NEAR(a[i].x, b[i].x, 0.01) << a[i].word.toStdString();
        EXPECT_NEAR(a[i].y, b[i].y, 0.01) << a[i].word.toStdString();
    }
}

// The parameter is the report's detailLinkedToHeader: true moves the header along with a detail
// band that does not fit, false leaves it where it is.
class LinkedHeader : public Engine, public ::testing::WithParamInterface<bool> {};

TEST_P(LinkedHeader, BandThatDoesNotFitMovesToTheNextPage) {
    // Title and header fit on page 1, but the first detail band does not.
    Report r =
        sampleReport(listRows({{"Pump A", "Check A"}, {"Pump B", "Check B"}}), 240, GetParam());
    const QStringList text = printed(generate(r));
    ASSERT_EQ(text.size(), 2);
    EXPECT_TRUE(text[0].contains("Inspection list"));
    EXPECT_FALSE(text[0].contains("Pump A"));
    EXPECT_EQ(text[0].contains("checked"), !GetParam()) << "a linked header moves with its band";
    EXPECT_LT(test::lineOf(text[1], "checked"), test::lineOf(text[1], "Pump A"));
    // A missing text gives a negative line, which would pass the comparison above, so the header's
    // presence is checked too.
    EXPECT_GE(test::lineOf(text[1], "checked"), 0);
    EXPECT_EQ(text[0].trimmed().split('\n').last().trimmed(), "1");
    EXPECT_EQ(text[1].trimmed().split('\n').last().trimmed(), "2");
}

INSTANTIATE_TEST_SUITE_P(Report, LinkedHeader, ::testing::Bool());

TEST_F(Engine, NoRowsPrintTitleHeaderAndFooterOnOnePage) {
    Report r = sampleReport(listRows({}));
    const QStringList text = printed(generate(r));
    ASSERT_EQ(text.size(), 1);
    EXPECT_LT(test::lineOf(text[0], "Inspection list"), test::lineOf(text[0], "checked"));
    EXPECT_EQ(text[0].trimmed().split('\n').last().trimmed(), "1");
}

TEST_F(Engine, ReportWithoutRowsGivesTheBandsWithoutDetails) {
    Report r = sampleReport(nullptr);
    EXPECT_EQ(generate(r).size(), 1);
}

TEST_F(Engine, ParametersPrintTheirValuesAndAMissingOneNothing) {
    Report r = sampleReport(listRows({{"Pump A", "Check A"}}));
    const QString first = printed(generate(r, {{"Run", "Run 1"}}))[0];
    EXPECT_TRUE(first.contains("Run 1")) << qPrintable(first);
    // The value comes under a name no element asks for. Neither it nor the element's own name Run
    // may appear, so the check looks for the bare word.
    const QString second = printed(generate(r, {{"Other", "Run 2"}}))[0];
    EXPECT_FALSE(second.contains("Run")) << qPrintable(second);
    EXPECT_TRUE(second.contains("Pump A"));
}

TEST_F(Engine, RowsThatFailKeepThePagesMadeAndAreLetGo) {
    QList<Item> items;
    for (int i = 1; i <= 40; ++i)
        items.append({QString("Object %1").arg(i), "Check"});
    auto rows = listRows(items);
    // The rows throw on the step that leaves row 30. That row is printed by then, and row 31 is
    // never reached.
    rows->failAt = 30;
    Report r = sampleReport(rows);
    ReportGenerator gen(r);
    gen.runToEnd();
    EXPECT_TRUE(gen.isFinished());
    EXPECT_EQ(gen.error(), "The rows went away.");
    const QString all = printed(gen.pages()).join('\n');
    EXPECT_TRUE(all.contains("Object 30"));
    EXPECT_FALSE(all.contains("Object 31"));
    EXPECT_EQ(rows->begun, 1);
    EXPECT_EQ(rows->ended, 1);
}

TEST_F(Engine, DatesInShortFormatEmptyFieldsBlankAndLinesWhereTheyAreDrawn) {
    Report r;
    r.rows = std::make_shared<test::MemoryRows>(QList<QVariantHash>{
        {{"Start date", QDate(2005, 3, 1)}, {"Event", "Fire doors"}, {"Finished", QVariant()}}});
    Band title{"Title", 30, false, {}};
    title.add(Element::line("QRShape1", 85.7, 22.2, 92.3, 22.2));
    r.titleBand = title;
    Band detail{"Detail", 10.6, false, {}};
    detail.add(Element::field("Start", "Start date").at(1.3, 2.6));
    detail.add(Element::field("Event", "Event").at(47.6, 2.6).wrapped(50.3));
    detail.add(Element::field("Finished", "Finished").at(154.8, 2.6));
    r.detail = detail;
    const QList<Page> pages = generate(r);
    ASSERT_EQ(pages.size(), 1);
    QStringList texts;
    QList<QLineF> lines;
    for (const PageItem& item : pages[0].items) {
        if (item.kind == PageItem::Kind::Text)
            texts << item.text;
        if (item.kind == PageItem::Kind::Line)
            lines << item.line;
    }
    // The null field makes no text item, not an empty one, so two texts are left of three fields.
    EXPECT_EQ(texts, QStringList({"3/1/05", "Fire doors"}));
    ASSERT_EQ(lines.size(), 1);
    // The title band starts at the top margin, so a page position is margin plus place in the
    // band: x 25 + 85.7 = 110.7, y 10 + 22.2 = 32.2.
    EXPECT_EQ(lines[0], QLineF(25 + 85.7, 10 + 22.2, 25 + 92.3, 10 + 22.2));
}

TEST_F(Engine, GeneratesInSlicesOnTheEventLoopAndLetsTheRowsGo) {
    QList<Item> items;
    for (int i = 1; i <= 120; ++i)
        items.append({QString("Object %1").arg(i), test::longText(200, "w")});
    auto rows = listRows(items);
    Report r = sampleReport(rows);
    ReportGenerator gen(r, {{"Run", "Run 1"}});
    gen.setSliceMs(0); // one row per turn
    QList<int> percents;
    int pagesWhileRunning = 0;
    bool done = false;
    QObject::connect(&gen, &ReportGenerator::progress, [&](int p) { percents << p; });
    QObject::connect(&gen, &ReportGenerator::pageAvailable, [&](int) {
        if (gen.isRunning() && !rows->atEnd())
            ++pagesWhileRunning;
    });
    QObject::connect(&gen, &ReportGenerator::finished, [&] { done = true; });
    // The second round starts the same generator again: the rows are begun and ended once more and
    // progress runs from 0 again.
    for (int round = 1; round <= 2; ++round) {
        percents.clear();
        done = false;
        gen.start();
        EXPECT_TRUE(gen.pages().isEmpty()) << "nothing is made before the event loop turns";
        while (!done)
            QCoreApplication::processEvents();
        EXPECT_EQ(rows->begun, round);
        EXPECT_EQ(rows->ended, round);
        EXPECT_GT(pagesWhileRunning, 0);
        ASSERT_GE(percents.size(), 3);
        EXPECT_EQ(percents.first(), 0);
        EXPECT_EQ(percents.last(), 100);
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        EXPECT_TRUE(printed(gen.pages())[0].contains("Run 1"));
    }
}

} // namespace
