// Makes the manual Korvex.pdf from the help pages: a title page, then every page of the help's
// contents in their order, each chapter and each page with a picture on a new page. Pictures
// are read from beside the pages and shrunk to the width of the text where they are wider.
//   korvex_manual_maker <help project .qhp> <output .pdf> <version>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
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

// The pages' pictures, read from beside the pages into pictures by their names in the pages,
// at most width pixels wide (at the document's 96 per inch), keeping their shape. False, with
// error set, when a picture cannot be read.
bool fitPictures(QString& html, const QString& folder, int width, QMap<QString, QImage>& pictures,
                 QString* error) {
    static const QRegularExpression img(QStringLiteral("<img\\s[^>]*src=\"([^\"]+)\"[^>]*>"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString fitted;
    qsizetype from = 0;
    for (auto it = img.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(1);
        if (!pictures.contains(name)) {
            const QString file = folder + QLatin1Char('/') + name;
            const QImage picture(file);
            if (picture.isNull()) {
                *error = QStringLiteral("cannot read the picture %1").arg(file);
                return false;
            }
            pictures.insert(name, picture);
        }
        const QSize size = pictures.value(name).size();
        fitted += html.mid(from, match.capturedStart() - from);
        QString tag = match.captured();
        if (size.width() > width)
            tag.insert(4, QStringLiteral(" width=\"%1\" height=\"%2\"")
                              .arg(width)
                              .arg(size.height() * width / size.width()));
        fitted += tag;
        from = match.capturedEnd();
    }
    html = fitted + html.mid(from);
    return true;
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

    // The document's own margins of 2 cm, which QTextDocument::print puts around the text, are
    // the page's margins; pictures are at most as wide as the text between them.
    QPdfWriter writer(output);
    writer.setTitle(QStringLiteral("Korvex Manual"));
    writer.setCreator(QStringLiteral("Korvex"));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    constexpr double DocumentMargin = 2 / 2.54; // inches, each side
    const int textWidth =
        int((writer.pageLayout().paintRect(QPageLayout::Inch).width() - 2 * DocumentMargin) * 96);

    QString error;
    const QList<Section> sections = contents(project, &error);
    if (sections.isEmpty()) {
        std::fprintf(stderr, "no contents in %s: %s\n", argv[1], qPrintable(error));
        return 1;
    }

    QMap<QString, QImage> pictures;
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
        QString body = bodyOf(page);
        if (!fitPictures(body, folder, textWidth - 4, pictures, &error)) {
            std::fprintf(stderr, "help page %s: %s\n", qPrintable(s.file), qPrintable(error));
            return 1;
        }
        // Chapters start on a new page, and so does a page with a window's picture, which then
        // stands on one page with its heading; other sub pages follow on.
        const bool picture = body.contains(QLatin1String("<img"), Qt::CaseInsensitive);
        html += s.depth == 0 || picture
                    ? QStringLiteral("<div style=\"page-break-before: always\"></div>")
                    : QStringLiteral("<hr>");
        html += body;
    }

    QTextDocument document;
    // The pictures go in as the document's own resources, which the copy that print() lays out
    // keeps.
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
        document.addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    document.setDefaultStyleSheet(readText(folder + QStringLiteral("/help.css")));
    document.setHtml(html);
    document.print(&writer);
    return QFileInfo(output).size() > 0 ? 0 : 1;
}
