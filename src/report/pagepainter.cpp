#include "report/pagepainter.h"

#include "report/textmeasure.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace korvex::report {

namespace {

constexpr double LineWidthMm = 0.25;

Qt::Alignment flags(Align a) {
    switch (a) {
    case Align::Right:
        return Qt::AlignRight;
    case Align::Centre:
        return Qt::AlignHCenter;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

void paintPage(QPainter& p, const Page& page, const QPointF& origin, double pxPerMm) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double dpi = p.device() ? p.device()->logicalDpiY() : 96.0;
    auto toPx = [&](const QRectF& r) {
        return QRectF(origin.x() + r.left() * pxPerMm, origin.y() + r.top() * pxPerMm,
                      r.width() * pxPerMm, r.height() * pxPerMm);
    };
    QFont current;
    bool haveFont = false;
    Font last;
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Text: {
            if (!haveFont || !(item.font == last)) {
                current = TextMeasure::qfont(item.font);
                // Points on the device at this scale: a point is 25.4 / 72 mm.
                current.setPointSizeF(item.font.pointSize * pxPerMm * 25.4 / dpi);
                p.setFont(current);
                p.setPen(Qt::black);
                last = item.font;
                haveFont = true;
            }
            p.drawText(toPx(item.rect),
                       flags(item.align) | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine,
                       item.text);
            break;
        }
        case PageItem::Kind::Line: {
            p.setPen(QPen(Qt::black, std::max(1.0, LineWidthMm * pxPerMm)));
            const QLineF& l = item.line;
            p.drawLine(QPointF(origin.x() + l.x1() * pxPerMm, origin.y() + l.y1() * pxPerMm),
                       QPointF(origin.x() + l.x2() * pxPerMm, origin.y() + l.y2() * pxPerMm));
            break;
        }
        case PageItem::Kind::Image:
            p.drawImage(toPx(item.rect), item.image);
            break;
        }
    }
    p.restore();
}

DevicePrinter::DevicePrinter(QPagedPaintDevice& device) : m_device(device) {}

DevicePrinter::~DevicePrinter() {
    end();
}

bool DevicePrinter::begin() {
    m_device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&m_device)) {
        m_painter.reset();
        return false;
    }
    return true;
}

void DevicePrinter::add(const Page& page) {
    if (!m_painter)
        return;
    if (m_printed > 0)
        m_device.newPage();
    paintPage(*m_painter, page, QPointF(0, 0), m_device.logicalDpiX() / 25.4);
    ++m_printed;
}

void DevicePrinter::end() {
    if (!m_painter)
        return;
    m_painter->end();
    m_painter.reset();
}

} // namespace korvex::report
