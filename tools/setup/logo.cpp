/*
 * Draws a small logo image in fixed pixel positions: an emblem on the left, with a name, a rule
 * and a tagline beside it. The two texts are sized by fitted(), so they adapt to the font actually
 * found.
 */
#include "logo.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace korvex::setup {

namespace {
// The largest font up to maxPixels high in which text fits width.
QFont fitted(const QString& text, qreal width, int maxPixels, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(bold);
    // Tries sizes downwards and stops at the first that fits. With maxPixels 12 it tries 12 to 7;
    // if none fits, 7 is kept and the text may be wider than width.
    for (int pixels = maxPixels; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width)
            break;
    }
    return font;
}
} // namespace

QImage placeholderLogo() {
    const QColor navy(0x1f, 0x3a, 0x5f);
    const QColor teal(0x2a, 0x9d, 0x8f);
    QImage image(240, 80, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it must be filled first.
    image.fill(Qt::white);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // Emblem: a rounded square with a check mark.
    painter.setPen(Qt::NoPen);
    painter.setBrush(navy);
    painter.drawRoundedRect(QRectF(8, 8, 64, 64), 12, 12);
    QPainterPath tick;
    tick.moveTo(22, 41);
    tick.lineTo(35, 54);
    tick.lineTo(59, 25);
    painter.setBrush(Qt::NoBrush);
    // The pen reaches 4 pixels beyond the path, so the tick spans about 18 to 63 across, inside
    // the square's 8 to 72.
    painter.setPen(QPen(teal.lighter(150), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);

    const QRectF nameBox(84, 12, 148, 32);
    const QString name = QStringLiteral("Your company");
    painter.setFont(fitted(name, nameBox.width(), 24, true));
    painter.setPen(navy);
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, name);

    painter.setPen(QPen(teal, 3));
    painter.drawLine(QPointF(85, 47), QPointF(228, 47));

    const QRectF taglineBox(84, 52, 148, 18);
    const QString tagline = QStringLiteral("Put your logo in Logo.bmp");
    painter.setFont(fitted(tagline, taglineBox.width(), 12, false));
    painter.setPen(navy.lighter(160));
    painter.drawText(taglineBox, Qt::AlignLeft | Qt::AlignVCenter, tagline);
    // Ends painting before the image is returned, so no painter is still active on it.
    painter.end();
    return image;
}

} // namespace korvex::setup
