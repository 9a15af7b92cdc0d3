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
                        const GanttModel& model) {
    ChartOnPage page{model, QRectF(), dpi / ScreenDpi};
    GanttStyle style = page.model.style();
    style.titleFont = onScreenPixels(style.titleFont);
    style.lineLabelFont = onScreenPixels(style.lineLabelFont);
    style.dateLabelFont = onScreenPixels(style.dateLabelFont);
    page.model.setStyle(style);
    const QRectF area = chartArea(paper, margins);
    page.area = QRectF(area.topLeft() / page.scale, area.size() / page.scale);
    return page;
}

void paintChartPage(QPainter& painter, const QRectF& paper, double dpi, const PageMargins& margins,
                    const GanttModel& model) {
    if (dpi <= 0)
        return;
    const ChartOnPage page = chartOnPage(paper, dpi, margins, model);
    painter.save();
    painter.scale(page.scale, page.scale);
    GanttPainter::paint(painter, page.area, page.model);
    painter.restore();
}

} // namespace korvex::chart
