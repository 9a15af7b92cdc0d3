#pragma once

#include "chart/ganttmodel.h"

#include <QRectF>

class QPainter;

namespace korvex::chart {

// Draws a model on any painter (widget, printer, image): white background, axes with their
// labels, and the bars in view with a slight depth. No legend. Only bars in view are touched.
class GanttPainter {
public:
    static void paint(QPainter& painter, const QRectF& area, const GanttModel& model);
};

} // namespace korvex::chart
