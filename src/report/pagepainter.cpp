/*
 * Draws the items of a laid-out page with a QPainter, turning millimetres into device pixels by
 * one scale and one origin. Text that carries glyph runs is drawn from them as it was shaped;
 * other text is shaped by the painter, in a font sized for the device. DevicePrinter sends pages
 * through the same function to a paged device: begin() opens the painter, add() paints a page, and
 * end() or the destructor closes it.
 */
#include "report/pagepainter.h"

#include "report/textmeasure.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>

namespace korvex::report {

namespace {

// In millimetres. At 96 dpi this is about 0.94 px, which the drawing code raises to one pixel so
// that a line never gets thinner than that.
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
    // Needed for text without glyphs: Qt resolves a point size against the device's own dpi, so
    // the page's scale has to be divided by it.
    const double dpi = p.device() ? p.device()->logicalDpiY() : 96.0;
    auto toPx = [&](const QRectF& r) {
        return QRectF(origin.x() + r.left() * pxPerMm, origin.y() + r.top() * pxPerMm,
                      r.width() * pxPerMm, r.height() * pxPerMm);
    };
    QFont current;
    bool haveFont = false;
    Font last;
    const QTransform base = p.worldTransform();
    // Shaped text is drawn at the layout's resolution, scaled to the device.
    double dots = pxPerMm * TextMeasure::MmPerDot;
    if (std::abs(dots - 1) < 1e-9)
        dots = 1; // a device at the layout's resolution draws the glyphs as they are
    p.setPen(Qt::black);
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Text: {
            if (!item.glyphs.isEmpty()) {
                // A 30 mm advance in a 40 mm box that starts at 10 mm begins at 20 mm when
                // right-aligned and at 15 mm when centred.
                double x = item.rect.left();
                if (item.align == Align::Right)
                    x += item.rect.width() - item.advance;
                else if (item.align == Align::Centre)
                    x += (item.rect.width() - item.advance) / 2;
                const QPointF at(origin.x() + x * pxPerMm, origin.y() + item.rect.top() * pxPerMm);
                if (dots == 1) {
                    // no change of transform, which a PDF would carry for every text
                    for (const QGlyphRun& run : item.glyphs)
                        p.drawGlyphRun(at, run);
                    break;
                }
                // The dots are scaled about the text's own corner. Multiplying by base last keeps
                // a transform the caller had set on the painter.
                p.setWorldTransform(QTransform(dots, 0, 0, dots, at.x(), at.y()) * base);
                for (const QGlyphRun& run : item.glyphs)
                    p.drawGlyphRun(QPointF(0, 0), run);
                p.setWorldTransform(base);
                break;
            }
            if (!haveFont || !(item.font == last)) {
                // With pxPerMm at dpi / 25.4 the factor below is 1 and 10 points stay 10; at twice
                // that scale they become 20.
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
        // Without a painter, add() and end() do nothing, so both may still be called after a
        // failed begin().
        m_painter.reset();
        return false;
    }
    return true;
}

void DevicePrinter::add(const Page& page) {
    if (!m_painter)
        return;
    // The device stands on its first page once painting has begun, so three pages need only two
    // calls of newPage().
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
