#include "reportsupport.h"

#include "report/pagepainter.h"
#include "store/catalogue.h"
#include "store/table.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

namespace korvex::test {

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
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QList<PdfWord> pdfWords(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    static const QRegularExpression word(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QList<PdfWord> words;
    int page = 0;
    auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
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

QString longText(int n, const QString& word) {
    QString text;
    for (int i = 1; text.size() < n; ++i)
        text += word + QString::number(i) + QLatin1Char(' ');
    return text.left(n);
}

int lineOf(const QString& pageText, const QString& text, int from) {
    const QStringList lines = pageText.split(QLatin1Char('\n'));
    for (int i = from; i < lines.size(); ++i)
        if (lines.at(i).contains(text))
            return i;
    return -1;
}

} // namespace korvex::test
