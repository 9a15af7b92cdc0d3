#pragma once

#include "chart/ganttmodel.h"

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

// Draws the whole chart on one page: paper is the page in the painter's device pixels, dpi the
// device's pixels per inch. The chart comes out as it looks on a screen (fonts, ticks and bars
// keep their proportions), scaled to the page, on a printer as well as in a preview.
void paintChartPage(QPainter& painter, const QRectF& paper, double dpi, const PageMargins& margins,
                    const GanttModel& model);

} // namespace korvex::chart
