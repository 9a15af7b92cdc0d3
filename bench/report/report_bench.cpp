// A checklist of 5,000 items with 250-character Checks printed to PDF three times per round: by
// our report engine (bands laid out into pages, then painted), by the same strings wrapped with
// QTextLayout and drawn at the same places straight onto a QPdfWriter (the work the engine
// cannot do without), and by Qt's QTextDocument (a table of the same texts laid out and
// printed). Prints every run's CPU time, the medians and the ratios.
//   bench_report [ROUNDS [FOLDER [--no-document]]]   (5 rounds when not given; the PDFs are
//   kept in FOLDER; --no-document leaves QTextDocument out, for profiling)

#include "report/generator.h"
#include "report/pagepainter.h"
#include "report/tablerows.h"
#include "report/textmeasure.h"
#include "store/catalogue.h"
#include "store/table.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace korvex;

namespace {

// All three versions read these same rows. Page counts and timings can be compared only while each
// prints the whole table.
constexpr int Rows = 5000;
const QString Object = QStringLiteral("Object");
const QString Check = QStringLiteral("Check");

// Joins numbered words until 250 characters are reached, then cuts the text to exactly that
// length, possibly inside a word. Row 1 starts with check7 check8, row 2 with check14, so
// neighbouring rows differ. The numbers wrap at 1000, which makes row 1001 equal to row 1.
QString check(int row) {
    QString text;
    for (int w = 0; text.size() < 250; ++w)
        text += QStringLiteral("check%1 ").arg((row * 7 + w) % 1000);
    return text.left(250);
}

// Creates the list file and fills it between lockTable() and unlockTable(), one append and post
// per row. Key runs from 1 to 5000 and also picks the Check text, so each run gets the same data.
void build(const QString& path) {
    store::createChecklistFile(path, store::layouts::checklistFields().fields);
    store::Table t;
    t.setTableName(path);
    t.setIndexName(store::listName(path));
    t.open();
    t.lockTable();
    for (int i = 1; i <= Rows; ++i) {
        t.append();
        t.setValue(QStringLiteral("Key"), i);
        t.setValue(Object, QStringLiteral("Object number %1").arg(i));
        t.setValue(Check, check(i));
        t.post();
    }
    t.unlockTable();
}

// The checklist print's bands.
report::Report layout(store::Table& table) {
    using report::Band;
    using report::Element;
    report::Report r;
    // Millimetres in the order left, top, right, bottom. On A4 they leave 210 - 25 - 15 = 170 mm
    // of width. direct() repeats these margins and the band measures below as plain numbers, so a
    // change here must be made there too, or the two no longer draw the same pages.
    r.margins = QMarginsF(25, 15, 15, 15);
    r.rows = report::tableRows(table);
    r.printDate = QDate(2024, 3, 5);
    // The two bands given true, title and column header, are those under which direct() draws a
    // rule.
    Band title{QStringLiteral("Title"), 31.75, true, {}};
    title.add(Element::label(QStringLiteral("T"), QStringLiteral("Checklist"))
                  .atTop(4.5)
                  .centred()
                  .withFont({QStringLiteral("Arial"), 14, true}));
    title.add(Element::printDate(QStringLiteral("D")).atTop(19.05).rightAligned());
    r.titleBand = title;
    Band header{QStringLiteral("Header"), 10.58, true, {}};
    header.add(Element::label(QStringLiteral("I"), QStringLiteral("Item")).at(0, 4.23));
    header.add(Element::label(QStringLiteral("C"), QStringLiteral("checked")).at(135.47, 4.23));
    r.columnHeader = header;
    Band detail{QStringLiteral("Detail"), 17.99, false, {}};
    detail.add(Element::itemNumber(QStringLiteral("N")).at(0, 2.12));
    detail.add(Element::field(QStringLiteral("O"), Object).at(14.55, 2.65));
    // The wrapped Check can make the band taller than 17.99 mm, so how many rows fit on a page
    // depends on its line count.
    detail.add(Element::field(QStringLiteral("P"), Check).at(9, 10.05).wrapped(128.32));
    detail.add(
        Element::label(QStringLiteral("S"), QStringLiteral("______________")).at(139.96, 10.05));
    r.detail = detail;
    Band footer{QStringLiteral("Footer"), 10.58, false, {}};
    footer.add(Element::pageNumber(QStringLiteral("F")).atTop(2.65).rightAligned());
    r.pageFooter = footer;
    return r;
}

// CPU time of this process in ms.
double cpuMs() {
    // The process clock counts the CPU time of all its threads and leaves out time spent waiting,
    // for instance on the disk. 2 s and 500,000,000 ns give 2500 ms.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Times the whole path from reading the table to the ended print: layout() fetches the rows,
// runToEnd() makes the pages, and the printer paints them one by one. Building the report is
// inside the timing because direct() reads its rows inside its timing as well.
double ours(store::Table& table, const QString& pdf, int& pages) {
    const double start = cpuMs();
    report::Report r = layout(table);
    report::ReportGenerator gen(r);
    gen.runToEnd();
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    report::DevicePrinter printer(writer);
    printer.begin();
    for (const report::Page& page : gen.pages())
        printer.add(page);
    printer.end();
    pages = gen.pageCount();
    return cpuMs() - start;
}

// The same strings at the same places, straight onto the writer: the Checks wrapped with
// QTextLayout at the writer's resolution and drawn from it, the rest drawn as single lines,
// bands placed as the layout above places them.
double direct(store::Table& table, const QString& pdf, int& pages) {
    const double start = cpuMs();
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // With no margins on the writer, positions count from the paper's edge, and left and top below
    // add the margins by hand.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter p(&writer);
    // Dots per millimetre: at 1200 dpi this is 1200 / 25.4 = 47.24. Positions stay in millimetres
    // and are multiplied by it only when drawn.
    const double dpm = writer.resolution() / 25.4;
    const QFont body = report::TextMeasure::qfont(report::Font());
    const QFont heading = report::TextMeasure::qfont({QStringLiteral("Arial"), 14, true});
    const QFontMetricsF bodyMetrics(body, &writer);
    const QFontMetricsF headingMetrics(heading, &writer);
    const double left = 25, top = 15, width = 170;
    // Lowest y a row may reach, 271.42 mm: paper height less the bottom margin and the footer
    // band. The footer starts there.
    const double limit = 297 - 15 - 10.58;
    const double spacing = bodyMetrics.lineSpacing() / dpm;
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    p.setPen(Qt::black);
    // Takes the top of the text, while drawText() wants the baseline, hence the added ascent. The
    // metrics passed must belong to the font set on the painter, as they don't select it.
    auto at = [&](double x, double y, const QFontMetricsF& fm, const QString& s) {
        p.drawText(QPointF(x * dpm, y * dpm + fm.ascent()), s);
    };
    // Puts the plain black pen back after the 0.25 mm one, so later drawing doesn't inherit the
    // thick pen.
    auto rule = [&](double y) {
        p.setPen(QPen(Qt::black, 0.25 * dpm));
        p.drawLine(QPointF(left * dpm, y * dpm), QPointF((left + width) * dpm, y * dpm));
        p.setPen(Qt::black);
    };
    // Measures in the body font and ends the text at 25 + 170 = 195 mm, so the body font must be
    // set before it is called.
    auto right = [&](double y, const QString& s) {
        at(left + width - bodyMetrics.horizontalAdvance(s) / dpm, y, bodyMetrics, s);
    };
    int page = 1;
    double y = top;
    // Draws at the current y and moves y past the band, so the caller sets y first and rows can
    // follow directly.
    auto header = [&] {
        at(left, y + 4.23, bodyMetrics, QStringLiteral("Item"));
        at(left + 135.47, y + 4.23, bodyMetrics, QStringLiteral("checked"));
        y += 10.58;
        rule(y);
    };
    p.setFont(heading);
    const QString title = QStringLiteral("Checklist");
    // Half of the unused width goes to the left: a title 30 mm wide starts at 25 + (170 - 30) / 2
    // = 95 mm.
    at(left + (width - headingMetrics.horizontalAdvance(title) / dpm) / 2, y + 4.5, headingMetrics,
       title);
    p.setFont(body);
    right(y + 19.05, QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat));
    y += 31.75;
    rule(y);
    header();
    int item = 0;
    for (table.first(); !table.eof(); table.next()) {
        // The text is laid out before anything of the row is drawn, since its line count decides
        // the row's height and so whether it still fits on this page.
        QTextLayout layout(table.text(Check), body, &writer);
        layout.setTextOption(wrap);
        layout.beginLayout();
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width settles how much text the line takes, and the next createLine() goes on
            // from there. It must be set before the next line is asked for.
            line.setLineWidth(128.32 * dpm);
            line.setPosition(QPointF(0, lines * spacing * dpm));
            ++lines;
        }
        layout.endLayout();
        // The band's height already holds one line, so only further lines add to it: three lines
        // add two spacings.
        const double height = 17.99 + std::max(0, lines - 1) * spacing;
        // A row is moved whole to the next page. There rows start at 15 + 10.58 = 25.58 mm,
        // leaving 245.84 mm, enough for 13 rows of one line. The small tolerance keeps a row that
        // fits exactly from being moved by rounding in the summed y.
        if (y + height > limit + 1e-6) {
            right(limit + 2.65, QString::number(page));
            writer.newPage();
            ++page;
            y = top;
            header();
        }
        at(left, y + 2.12, bodyMetrics, QString::number(++item));
        at(left + 14.55, y + 2.65, bodyMetrics, table.text(Object));
        layout.draw(&p, QPointF((left + 9) * dpm, (y + 10.05) * dpm));
        at(left + 139.96, y + 10.05, bodyMetrics, QStringLiteral("______________"));
        y += height;
    }
    // The loop writes a footer only when it leaves a page, so the last page gets its number here.
    right(limit + 2.65, QString::number(page));
    p.end();
    pages = page;
    return cpuMs() - start;
}

// Pages of a PDF file as Qt writes it: one "/Type /Page" object each.
int pdfPages(const QString& pdf) {
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = f.readAll();
    // The last class keeps out the page tree's "/Type /Pages" objects. Latin-1 turns each byte
    // into one character, so the binary streams in the file do no harm to the search.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(bytes).count(page));
}

double textDocument(store::Table& table, const QString& pdf, int& pages) {
    const double start = cpuMs();
    QTextDocument doc;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    QTextCursor cursor(&doc);
    QTextTableFormat format;
    format.setHeaderRowCount(1);
    format.setBorder(0);
    format.setCellPadding(2);
    format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 8),
                                      QTextLength(QTextLength::PercentageLength, 72),
                                      QTextLength(QTextLength::PercentageLength, 20)});
    // Starts with the heading row alone, as row 0. Each item then appends one row, so its number
    // is also its row index.
    QTextTable* t = cursor.insertTable(1, 3, format);
    t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Item"));
    t->cellAt(0, 2).firstCursorPosition().insertText(QStringLiteral("checked"));
    int row = 0;
    for (table.first(); !table.eof(); table.next()) {
        ++row;
        t->appendRows(1);
        t->cellAt(row, 0).firstCursorPosition().insertText(QString::number(row));
        QTextCursor c = t->cellAt(row, 1).firstCursorPosition();
        c.insertText(table.text(Object));
        // A second paragraph in the same cell puts the Check under the object's name.
        c.insertBlock();
        c.insertText(table.text(Check));
        t->cellAt(row, 2).firstCursorPosition().insertText(QStringLiteral("______________"));
    }
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(25, 15, 15, 15), QPageLayout::Millimeter);
    doc.print(&writer);
    const double spent = cpuMs() - start;
    pages = pdfPages(pdf); // counted after the timing: reading the file back is no part of it
    return spent;
}

// Sorts its own copy, so the caller's list keeps the order of the runs. Four values give the mean
// of the second and third. The list must not be empty, which main() ensures by running at least
// one round.
double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    // Must be set before the application object is built, which picks the platform then. A value
    // already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    // Removed with its contents at exit, so the PDFs stay only when a folder is given. The table
    // is declared later and is therefore destroyed before the folder goes.
    QTemporaryDir tmp;
    const QDir out(argc > 2 ? QString::fromLocal8Bit(argv[2]) : tmp.path());
    const QString list = tmp.filePath(QStringLiteral("Bench.DAT"));
    build(list);
    store::Table table;
    table.setTableName(list);
    table.setIndexName(QStringLiteral("Bench"));
    table.setOpenMode(store::Table::OpenMode::ReadOnly);
    table.open();

    const bool withDocument = argc <= 3 || QByteArray(argv[3]) != "--no-document";
    QList<double> a, b, c;
    int pagesA = 0, pagesB = 0, pagesC = 0;
    for (int r = 1; r <= rounds; ++r) {
        a << ours(table, out.filePath(QStringLiteral("ours.pdf")), pagesA);
        c << direct(table, out.filePath(QStringLiteral("direct.pdf")), pagesC);
        // Without QTextDocument an entry of 1 ms keeps b filled for last() and median(). The
        // QTextDocument ratio and the exit code are then measured against that 1 ms.
        if (withDocument)
            b << textDocument(table, out.filePath(QStringLiteral("qtd.pdf")), pagesB);
        else
            b << 1;
        std::printf("run %d, CPU: report engine %.0f ms (%d pages), direct QTextLayout on "
                    "QPdfWriter %.0f ms (%d pages), ratio %.2f; QTextDocument %.0f ms (%d pages)\n",
                    r, a.last(), pagesA, c.last(), pagesC, a.last() / c.last(), b.last(), pagesB);
        std::fflush(stdout);
    }
    // Differing page counts mean that the two did not lay out the same work, which makes their
    // ratio doubtful.
    if (pagesA != pagesC)
        std::printf("warning: the direct drawing made %d pages, the engine %d\n", pagesC, pagesA);
    const double ma = median(a), mb = median(b), mc = median(c);
    std::printf("median of %d runs, %d rows of 250-character Checks to PDF, CPU: report engine "
                "%.0f ms, direct %.0f ms, ratio %.2f (budget 1.15); QTextDocument %.0f ms, "
                "ratio %.2f (budget 1.00)\n",
                rounds, Rows, ma, mc, ma / mc, mb, ma / mb);
    // The exit code rests on the QTextDocument comparison alone, and a tie passes. The ratio to
    // the direct drawing is only printed.
    return ma <= mb ? 0 : 1;
}
