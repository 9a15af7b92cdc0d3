#pragma once

#include "chart/ganttstyle.h"
#include "chart/ganttview.h"

#include <QRectF>

class QPainter;

namespace korvex::chart {

// Room left around a chart on its page, each side in percent of the page's width (left, right)
// or height (top, bottom).
struct PageMargins {
    double left = 10;
    double top = 10;
    double right = 10;
    double bottom = 10;
    bool operator==(const PageMargins&) const = default;
};

// The part of a page the chart fills inside its margins.
QRectF chartArea(const QRectF& paper, const PageMargins& margins);

// The chart as it is drawn on a page: laid out as on a screen, with the style's fonts in that
// screen's pixels, into area, then scaled by scale to the device (paper and dpi as below).
struct ChartOnPage {
    GanttStyle style;
    QRectF area;
    double scale = 1;
};
ChartOnPage chartOnPage(const QRectF& paper, double dpi, const PageMargins& margins,
                        const GanttStyle& style);

// Draws the whole chart on one page: paper is the page in the painter's device pixels, dpi the
// device's pixels per inch. The chart comes out as it looks on a screen (fonts, ticks and bars
// keep their proportions), scaled to the page, on a printer as well as in a preview.
void paintChartPage(QPainter& painter, const QRectF& paper, double dpi, const PageMargins& margins,
                    const GanttView& view, const GanttStyle& style);

} // namespace korvex::chart
