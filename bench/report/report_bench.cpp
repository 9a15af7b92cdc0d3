// A checklist of 5,000 items with 250-character Checks printed to PDF twice per round: by our
// report engine (bands laid out into pages, then painted) and by Qt's QTextDocument (a table
// of the same texts laid out and printed). Prints every run, the medians and their ratio.
//   bench_report [ROUNDS]   (5 when not given)

#include "report/generator.h"
#include "report/pagepainter.h"
#include "report/tablerows.h"
#include "store/catalogue.h"
#include "store/table.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <cstdio>

using namespace korvex;

namespace {

constexpr int Rows = 5000;
const QString Object = QStringLiteral("Object");
const QString Check = QStringLiteral("Check");

QString check(int row) {
    QString text;
    for (int w = 0; text.size() < 250; ++w)
        text += QStringLiteral("check%1 ").arg((row * 7 + w) % 1000);
    return text.left(250);
}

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
    r.margins = QMarginsF(25, 15, 15, 15);
    r.rows = report::tableRows(table);
    r.printDate = QDate(2024, 3, 5);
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
    detail.add(Element::field(QStringLiteral("P"), Check).at(9, 10.05).wrapped(128.32));
    detail.add(
        Element::label(QStringLiteral("S"), QStringLiteral("______________")).at(139.96, 10.05));
    r.detail = detail;
    Band footer{QStringLiteral("Footer"), 10.58, false, {}};
    footer.add(Element::pageNumber(QStringLiteral("F")).atTop(2.65).rightAligned());
    r.pageFooter = footer;
    return r;
}

double ours(store::Table& table, const QString& pdf, int& pages) {
    QElapsedTimer timer;
    timer.start();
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
    return double(timer.nsecsElapsed()) / 1e6;
}

// Pages of a PDF file as Qt writes it: one "/Type /Page" object each.
int pdfPages(const QString& pdf) {
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = f.readAll();
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(bytes).count(page));
}

double textDocument(store::Table& table, const QString& pdf, int& pages) {
    QElapsedTimer timer;
    timer.start();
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
        c.insertBlock();
        c.insertText(table.text(Check));
        t->cellAt(row, 2).firstCursorPosition().insertText(QStringLiteral("______________"));
    }
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(25, 15, 15, 15), QPageLayout::Millimeter);
    doc.print(&writer);
    pages = pdfPages(pdf);
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir tmp;
    const QString list = tmp.filePath(QStringLiteral("Bench.DAT"));
    build(list);
    store::Table table;
    table.setTableName(list);
    table.setIndexName(QStringLiteral("Bench"));
    table.setOpenMode(store::Table::OpenMode::ReadOnly);
    table.open();

    QList<double> a, b;
    int pagesA = 0, pagesB = 0;
    for (int r = 1; r <= rounds; ++r) {
        a << ours(table, tmp.filePath(QStringLiteral("ours.pdf")), pagesA);
        b << textDocument(table, tmp.filePath(QStringLiteral("qtd.pdf")), pagesB);
        std::printf("run %d: report engine %.0f ms (%d pages), QTextDocument %.0f ms (%d pages)\n",
                    r, a.last(), pagesA, b.last(), pagesB);
        std::fflush(stdout);
    }
    const double ma = median(a), mb = median(b);
    std::printf("median of %d runs, %d rows of 250-character Checks to PDF: report engine %.0f ms, "
                "QTextDocument %.0f ms, ratio %.2f (budget: at most 1.00)\n",
                rounds, Rows, ma, mb, ma / mb);
    return ma <= mb ? 0 : 1;
}
