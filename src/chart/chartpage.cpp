#include "chart/chartpage.h"

#include "chart/ganttpainter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace korvex::chart {

namespace {

// The chart is laid out as on a screen of this resolution, then scaled to the device.
constexpr double ScreenDpi = 96;

// Point sizes follow the device's resolution, which the scaling would apply twice; pixel sizes
// on the screen's resolution scale once, with everything else.
QFont onScreenPixels(QFont font) {
    if (font.pixelSize() <= 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * ScreenDpi / 72))));
    return font;
}

} // namespace

QRectF chartArea(const QRectF& paper, const PageMargins& margins) {
    const double w = paper.width();
    const double h = paper.height();
    return paper.adjusted(w * margins.left / 100, h * margins.top / 100, -w * margins.right / 100,
                          -h * margins.bottom / 100);
}

ChartOnPage chartOnPage(const QRectF& paper, double dpi, const PageMargins& margins,
                        const GanttStyle& style) {
    ChartOnPage page{style, QRectF(), dpi / ScreenDpi};
    page.style.titleFont = onScreenPixels(style.titleFont);
    page.style.lineLabelFont = onScreenPixels(style.lineLabelFont);
    page.style.dateLabelFont = onScreenPixels(style.dateLabelFont);
    const QRectF area = chartArea(paper, margins);
    page.area = QRectF(area.topLeft() / page.scale, area.size() / page.scale);
    return page;
}

void paintChartPage(QPainter& painter, const QRectF& paper, double dpi, const PageMargins& margins,
                    const GanttView& view, const GanttStyle& style) {
    if (dpi <= 0)
        return;
    const ChartOnPage page = chartOnPage(paper, dpi, margins, style);
    painter.save();
    painter.scale(page.scale, page.scale);
    GanttPainter(page.style).paint(painter, page.area, view);
    painter.restore();
}

} // namespace korvex::chart
