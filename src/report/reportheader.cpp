#include "report/reportheader.h"

#include "store/catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <limits>

namespace korvex::report {

namespace {
// A logo is a small picture; anything that would need more memory than this is refused.
constexpr qint64 MaxLogoBytes = 64ll * 1024 * 1024;

// The true reason a path is no file to read a picture from.
QString whyNotAFile(const QFileInfo& fi) {
    if (fi.isSymLink() && !fi.exists())
        return QStringLiteral("It is a link that leads to no file (or round to itself).");
    if (fi.isDir())
        return QStringLiteral("It is a folder, not a file.");
    if (fi.exists())
        return QStringLiteral("It is not an ordinary file (a pipe or a device).");
    return QStringLiteral("The file does not exist.");
}

// The memory the size in a bitmap's header asks for, read before the picture reader, which
// refuses very large sizes as if the file were no bitmap; 0 when the header is not one.
qint64 declaredBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray h = f.read(26);
    if (h.size() < 26 || !h.startsWith("BM"))
        return 0;
    const auto u32 = [&](int at) {
        return quint32(quint8(h[at])) | quint32(quint8(h[at + 1])) << 8 |
               quint32(quint8(h[at + 2])) << 16 | quint32(quint8(h[at + 3])) << 24;
    };
    const auto u16 = [&](int at) {
        return quint32(quint8(h[at])) | quint32(quint8(h[at + 1])) << 8;
    };
    qint64 width = 0;
    qint64 height = 0;
    if (u32(14) == 12) { // the old, short header
        width = u16(18);
        height = u16(20);
    } else {
        width = qAbs(qint64(qint32(u32(18))));
        height = qAbs(qint64(qint32(u32(22))));
    }
    // Each side is below 2^31, so the pixels fit; four bytes each may not.
    const qint64 pixels = width * height;
    return pixels > std::numeric_limits<qint64>::max() / 4 ? std::numeric_limits<qint64>::max()
                                                           : pixels * 4;
}

} // namespace

Element companyName(const QString& elementName, const QString& name, double top, const Font& font) {
    constexpr double LeastPoints = 7; // still read without effort
    return Element::label(elementName, name)
        .atTop(top)
        .rightAligned()
        .withFont(font)
        .keptClear(LeastPoints);
}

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
    const QFileInfo fi(path);
    if (!fi.isFile())
        return fail(whyNotAFile(fi));
    if (declaredBytes(path) > MaxLogoBytes)
        return fail(QStringLiteral("The picture is too large."));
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
