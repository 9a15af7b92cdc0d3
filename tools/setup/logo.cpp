#include "logo.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace korvex::setup {

QImage placeholderLogo() {
    const QColor navy(0x1f, 0x3a, 0x5f);
    const QColor teal(0x2a, 0x9d, 0x8f);
    QImage image(240, 80, QImage::Format_RGB32);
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
    painter.setPen(QPen(teal.lighter(150), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);

    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(22);
    name.setBold(true);
    painter.setFont(name);
    painter.setPen(navy);
    painter.drawText(QRectF(84, 12, 152, 32), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Your company"));

    painter.setPen(QPen(teal, 3));
    painter.drawLine(QPointF(85, 47), QPointF(228, 47));

    QFont tagline(QStringLiteral("DejaVu Sans"));
    tagline.setPixelSize(11);
    painter.setFont(tagline);
    painter.setPen(navy.lighter(160));
    painter.drawText(QRectF(84, 52, 152, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Replace Logo.bmp with yours"));
    painter.end();
    return image;
}

} // namespace korvex::setup
