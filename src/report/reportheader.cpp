#include "report/reportheader.h"

#include "store/catalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace korvex::report {

namespace {
// A logo is a small picture; anything that would need more memory than this is refused.
constexpr qint64 MaxLogoBytes = 64ll * 1024 * 1024;
} // namespace

QString logoPath(const QString& databasesFolder) {
    return store::resolveFile(databasesFolder, LogoFileName);
}

QImage readLogo(const QString& databasesFolder, QString* error) {
    const QString path = logoPath(databasesFolder);
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("Cannot open file \"%1\". %2")
                         .arg(QDir::toNativeSeparators(path), why);
        return QImage();
    };
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("The file does not exist."));
    QImageReader reader(path, "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return fail(QStringLiteral("It is not a bitmap picture."));
    if (qint64(size.width()) * size.height() * 4 > MaxLogoBytes)
        return fail(QStringLiteral("The picture is too large."));
    QImage image = reader.read();
    if (image.isNull())
        return fail(QStringLiteral("It is not a bitmap picture (%1).").arg(reader.errorString()));
    if (error)
        error->clear();
    return image;
}

} // namespace korvex::report
