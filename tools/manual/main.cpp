// Makes the manual Korvex.pdf from the help pages: a title page, then every page of the help's
// contents in their order, each chapter on a new page.
//   korvex_manual_maker <help project .qhp> <output .pdf> <version>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QXmlStreamReader>
#include <cstdio>

namespace {

struct Section {
    QString title;
    QString file;
    int depth;
};

QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QList<Section> contents(const QString& project, QString* error) {
    QFile f(project);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return {};
    }
    QList<Section> sections;
    QXmlStreamReader xml(&f);
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("section")) {
            const QString ref = xml.attributes().value(QLatin1String("ref")).toString();
            sections.append({xml.attributes().value(QLatin1String("title")).toString(),
                             ref.section(QLatin1Char('#'), 0, 0), depth});
            ++depth;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("section")) {
            --depth;
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return sections;
}

QString bodyOf(const QString& html) {
    static const QRegularExpression body(QStringLiteral("<body[^>]*>(.*)</body>"),
                                         QRegularExpression::DotMatchesEverythingOption |
                                             QRegularExpression::CaseInsensitiveOption);
    const auto match = body.match(html);
    return match.hasMatch() ? match.captured(1) : html;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: korvex_manual_maker <project.qhp> <output.pdf> <version>\n");
        return 2;
    }
    const QString project = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    const QString version = QString::fromLocal8Bit(argv[3]);
    const QString folder = QFileInfo(project).absolutePath();

    QString error;
    const QList<Section> sections = contents(project, &error);
    if (sections.isEmpty()) {
        std::fprintf(stderr, "no contents in %s: %s\n", argv[1], qPrintable(error));
        return 1;
    }

    QString html =
        QStringLiteral("<div align=\"center\"><br><br><br><br><br><br>"
                       "<p style=\"font-size: 40pt; font-weight: bold; color: #1c3f9e\">Korvex</p>"
                       "<p style=\"font-size: 18pt\">Checklists and Planning</p><br><br>"
                       "<p style=\"font-size: 24pt\">Manual</p><br><br><br>"
                       "<p style=\"font-size: 12pt\">Version %1</p></div>")
            .arg(version.toHtmlEscaped());
    html += QStringLiteral("<h1 style=\"page-break-before: always\">Contents</h1>");
    for (const Section& s : sections)
        html += QStringLiteral("<p style=\"margin-left: %1px\">%2</p>")
                    .arg(s.depth * 24)
                    .arg(s.title.toHtmlEscaped());
    for (const Section& s : sections) {
        const QString page = readText(folder + QLatin1Char('/') + s.file);
        if (page.isEmpty()) {
            std::fprintf(stderr, "missing help page %s\n", qPrintable(s.file));
            return 1;
        }
        // Chapters start on a new page; their sub pages follow on.
        html += s.depth == 0 ? QStringLiteral("<div style=\"page-break-before: always\"></div>")
                             : QStringLiteral("<hr>");
        html += bodyOf(page);
    }

    QTextDocument document;
    document.setDefaultStyleSheet(readText(folder + QStringLiteral("/help.css")));
    document.setHtml(html);

    QPdfWriter writer(output);
    writer.setTitle(QStringLiteral("Korvex Manual"));
    writer.setCreator(QStringLiteral("Korvex"));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
    document.print(&writer);
    return QFileInfo(output).size() > 0 ? 0 : 1;
}
