// korvex_icon SVG FOLDER SIZE...: draws the program's icon from SVG at each SIZE into
// FOLDER/SIZExSIZE/korvex.png, as the desktop's icon theme lays out its sizes.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    QTextStream err(stderr);
    if (args.size() < 4) {
        err << "Usage: korvex_icon SVG FOLDER SIZE...\n";
        return 2;
    }
    for (const QString& sizeText : args.mid(3)) {
        const int size = sizeText.toInt();
        QImageReader reader(args[1], "svg");
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read();
        const QString folder = QDir(args[2]).filePath(QStringLiteral("%1x%1").arg(size));
        const QString file = QDir(folder).filePath(QStringLiteral("korvex.png"));
        if (size <= 0 || image.isNull() || !QDir().mkpath(folder) || !image.save(file, "PNG")) {
            err << "korvex_icon: cannot draw " << file << ": " << reader.errorString() << '\n';
            return 1;
        }
    }
    return 0;
}
