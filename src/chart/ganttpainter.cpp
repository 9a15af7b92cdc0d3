#include "chart/ganttpainter.h"

#include <QPainter>

namespace korvex::chart {

void GanttPainter::paint(QPainter& painter, const QRectF& area, const GanttModel&) {
    painter.fillRect(area, Qt::white);
}

} // namespace korvex::chart
