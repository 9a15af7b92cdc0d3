/*
 * Draws a toolbar icon on a transparent 24 pixel square, chosen by the enum value. Shapes that
 * several icons share have helpers: sheet() and printer() set their own pen and brush, while
 * triangle() draws with whatever the caller has set.
 */
#include "report/previewicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace korvex::report {

namespace {

constexpr int Size = 24;

// Callers give edges on half pixels, so the one pixel pen fills whole pixels instead of blurring
// over two when antialiased.
void sheet(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    // A sheet from 2.5 to 21.5 gets five lines, at 5.5, 8.5, 11.5, 14.5 and 17.5.
    for (double y = r.top() + 3; y < r.bottom() - 2; y += 3)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

// x is the left edge of the shape in both directions: the tip lies at x when it points left and at
// x + 7 when it points right.
void triangle(QPainter& p, double x, bool left) {
    const double w = 7;
    QPolygonF t;
    if (left)
        t << QPointF(x, 12) << QPointF(x + w, 5) << QPointF(x + w, 19);
    else
        t << QPointF(x + w, 12) << QPointF(x, 5) << QPointF(x, 19);
    p.drawPolygon(t);
}

// The order matters: the body covers the lower edge of the paper going in, and the paper coming
// out covers the body.
void printer(QPainter& p) {
    p.setPen(QPen(QColor(50, 50, 50), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 3.5, 9, 7));
    p.setBrush(QColor(120, 120, 130));
    p.drawRoundedRect(QRectF(3.5, 9.5, 17, 8), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 14.5, 9, 6));
}

} // namespace

QIcon previewIcon(PreviewIcon which) {
    QPixmap pm(Size, Size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 70, 140);
    switch (which) {
    case PreviewIcon::ZoomPage:
        sheet(p, QRectF(6.5, 2.5, 11, 19));
        break;
    case PreviewIcon::ZoomWidth:
        sheet(p, QRectF(2.5, 4.5, 19, 19));
        p.setPen(QPen(ink, 2));
        p.drawLine(QPointF(4, 2), QPointF(20, 2));
        break;
    case PreviewIcon::Zoom100: {
        QFont f = p.font();
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(ink);
        p.drawText(QRect(0, 0, Size, Size), Qt::AlignCenter, QStringLiteral("1:1"));
        break;
    }
    case PreviewIcon::First:
    case PreviewIcon::Last:
    case PreviewIcon::Previous:
    case PreviewIcon::Next: {
        const bool left = which == PreviewIcon::First || which == PreviewIcon::Previous;
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // Leaves two pixels between tip and bar: First has its bar at 6 to 8 and its tip at 10,
        // Last its tip at 14 and its bar at 16 to 18.
        triangle(p, left ? 10 : 7, left);
        if (which == PreviewIcon::First)
            p.drawRect(QRectF(6, 5, 2, 14));
        if (which == PreviewIcon::Last)
            p.drawRect(QRectF(16, 5, 2, 14));
        break;
    }
    case PreviewIcon::Printer:
        printer(p);
        break;
    case PreviewIcon::PrinterSetup:
        printer(p);
        // printer() leaves its grey outline pen set, which would otherwise edge the discs.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QPointF(18, 18), 4, 4);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(18, 18), 1.5, 1.5);
        break;
    case PreviewIcon::Close:
        p.setPen(QPen(QColor(170, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    }
    // The painter has to let go of the pixmap before the icon copies it.
    p.end();
    return QIcon(pm);
}

} // namespace korvex::report
