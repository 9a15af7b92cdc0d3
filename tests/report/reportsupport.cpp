/*
 * Makes test data for reports and reads finished output back for checking. Checklist rows go in
 * through a table handle, and laid-out pages become a PDF that the command-line tools pdftotext
 * and pdftoppm then open, so tests see what is really in the file. Each tool runs as a child
 * process found on the search path and gets a minute to finish. The check of the header name needs
 * no PDF: it compares the rectangles of the page's items directly.
 */
#include "reportsupport.h"

#include "report/pagepainter.h"
#include "store/catalogue.h"
#include "store/table.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

namespace korvex::test {

// The index has the same name as the file without its suffix, so a test that opens the file passes
// that name too. The lock is held from before the first append until after the last post; an empty
// list leaves a file without rows.
QString makeChecklist(const QString& folder, const QString& name, const QList<Item>& items) {
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".DAT");
    store::createChecklistFile(path, store::layouts::checklistFields().fields);
    store::Table t;
    t.setTableName(path);
    t.setIndexName(name);
    t.open();
    t.lockTable();
    for (int i = 0; i < items.size(); ++i) {
        t.append();
        t.setValue(QStringLiteral("Key"), i + 1);
        t.setValue(QStringLiteral("Object"), items.at(i).first);
        t.setValue(QStringLiteral("Check"), items.at(i).second);
        t.post();
    }
    t.unlockTable();
    return path;
}

// Returns false when the printer cannot begin, and then neither add nor end is called.
bool writePdf(const QList<report::Page>& pages, const QString& path) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    report::DevicePrinter printer(writer);
    if (!printer.begin())
        return false;
    for (const report::Page& page : pages)
        printer.add(page);
    printer.end();
    return true;
}

QStringList pdfPages(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so two pages "A\fB\f" split into "A", "B" and an
    // empty piece, which is dropped here. Only one piece goes, so a blank last page still counts.
    // No output at all gives an empty list.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QList<PdfWord> pdfWords(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    // Matches either the start of a page element or a whole word element, in document order, so
    // words can be numbered by the pages passed so far.
    static const QRegularExpression word(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QList<PdfWord> words;
    int page = 0;
    auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Only the page alternative leaves the captures empty, as a word has at least one
        // character in xMin. The first page raises the count from 0 to 1; "Pump" on the second
        // page becomes "2 Pump".
        if (m.captured(3).isEmpty() && m.captured(1).isEmpty()) {
            ++page;
            continue;
        }
        words.append({QString::number(page) + QLatin1Char(' ') + m.captured(3),
                      m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return words;
}

bool pdfPageToPng(const QString& pdf, int page, const QString& png) {
    // pdftoppm adds ".png" to the name it is given, so the suffix is taken off first; -singlefile
    // keeps it from adding a page number as well. At 72 dpi one pixel is one point.
    QString base = png;
    if (base.endsWith(QLatin1String(".png")))
        base.chop(4);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
             QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
             QString::number(page), QStringLiteral("-singlefile"), pdf, base});
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

// Whole numbered words are added until the length is reached, then the end is cut: 10 characters
// of "ab" give "ab1 ab2 ab".
QString longText(int n, const QString& word) {
    QString text;
    for (int i = 1; text.size() < n; ++i)
        text += word + QString::number(i) + QLatin1Char(' ');
    return text.left(n);
}

// The index counts from the top of the page, whatever from is, so passing the last result plus one
// finds the next match.
int lineOf(const QString& pageText, const QString& text, int from) {
    const QStringList lines = pageText.split(QLatin1Char('\n'));
    for (int i = from; i < lines.size(); ++i)
        if (lines.at(i).contains(text))
            return i;
    return -1;
}

QString HeaderName::shown() const {
    QStringList texts;
    for (const report::PageItem& line : lines)
        texts.append(line.text);
    return texts.join(QLatin1Char(' '));
}

// Sorts the items into pieces of the name and all others, then tests each piece against the band,
// the least size and the others. Pieces are not tested against each other. One piece can add
// several faults.
HeaderName headerName(const report::Report& report, const report::Page& page, const QString& name,
                      double leastPoints) {
    static const QString Cut = QStringLiteral("\u2026");
    HeaderName out;
    QList<report::PageItem> others;
    for (const report::PageItem& item : page.items) {
        const QString piece = item.text.endsWith(Cut) ? item.text.chopped(1) : item.text;
        // Every string contains the empty one, so without the isEmpty test an item that is only
        // "…" would pass for a piece of the name.
        if (item.kind == report::PageItem::Kind::Text && !piece.isEmpty() && name.contains(piece))
            out.lines.append(item);
        else
            others.append(item);
    }
    if (out.lines.isEmpty()) {
        out.faults.append(QStringLiteral("the name is not on the page"));
        return out;
    }
    const double left = report.margins.left();
    const double right = report.pageSize.width() - report.margins.right();
    const double top = report.margins.top();
    // Without a title band the height is 0, so any piece with visible height is reported as
    // leaving it.
    const double bottom = top + (report.titleBand ? report.titleBand->height : 0);
    const auto text = [](const QRectF& r) {
        return QStringLiteral("(%1, %2)-(%3, %4)")
            .arg(r.left(), 0, 'f', 2)
            .arg(r.top(), 0, 'f', 2)
            .arg(r.right(), 0, 'f', 2)
            .arg(r.bottom(), 0, 'f', 2);
    };
    for (const report::PageItem& line : out.lines) {
        const QRectF ink = line.inkRect();
        // Both values are filled in by one arg call, so a "%2" within the item's text stays as it
        // is.
        const QString what = QStringLiteral("\"%1\" at %2").arg(line.text, text(ink));
        if (ink.left() < left - 1e-6 || ink.right() > right + 1e-6 || ink.top() < top - 1e-6 ||
            ink.bottom() > bottom + 1e-6)
            out.faults.append(what + QStringLiteral(" leaves the title band"));
        if (line.font.pointSize < leastPoints)
            out.faults.append(what + QStringLiteral(" is smaller than %1 pt").arg(leastPoints));
        for (const report::PageItem& other : others) {
            // A rule at y 50 overlaps ink from 45 to 55, but one at y 55 only touches it and
            // passes.
            const QRectF o = other.inkRect();
            // Strict: a line of no height overlaps what it runs through.
            if (ink.left() < o.right() && o.left() < ink.right() && ink.top() < o.bottom() &&
                o.top() < ink.bottom())
                out.faults.append(what + QStringLiteral(" overlaps \"%1\" at %2")
                                             .arg(other.text.isEmpty()
                                                      ? QStringLiteral("a picture or line")
                                                      : other.text,
                                                  text(o)));
        }
    }
    return out;
}

QString companyNameOf(int n) {
    static const QStringList words{QStringLiteral("Norrlands"),       QStringLiteral("Mekaniska"),
                                   QStringLiteral("Verkstad"),        QStringLiteral("och"),
                                   QStringLiteral("Industriservice"), QStringLiteral("AB")};
    QString name;
    for (int i = 0; name.size() < n; ++i)
        name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + words[i % words.size()];
    name.truncate(n);
    // A cut just after a word leaves a blank at the end, which becomes "x" to keep the length: 10
    // gives "Norrlandsx", not "Norrlands ".
    return name.trimmed().size() == n ? name : name.left(n - 1) + QLatin1Char('x');
}

} // namespace korvex::test
