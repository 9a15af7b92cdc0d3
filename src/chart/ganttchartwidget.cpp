#include "chart/ganttchartwidget.h"

#include "chart/ganttlayout.h"
#include "chart/ganttpainter.h"

#include <QMouseEvent>
#include <QPainter>

namespace korvex::chart {

GanttChartWidget::GanttChartWidget(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAccessibleName(tr("Gantt chart"));
}

void GanttChartWidget::setBars(QList<Bar> bars) {
    m_model.setBars(std::move(bars));
    update();
}
void GanttChartWidget::modelChanged() {
    update();
}
void GanttChartWidget::panLeft() {}
void GanttChartWidget::panRight() {}
void GanttChartWidget::panUp() {}
void GanttChartWidget::panDown() {}
void GanttChartWidget::zoomIn() {}
void GanttChartWidget::zoomOut() {}
int GanttChartWidget::barAt(QPointF) const {
    return -1;
}
void GanttChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    GanttPainter::paint(painter, rect(), m_model);
}
void GanttChartWidget::mouseMoveEvent(QMouseEvent*) {}
void GanttChartWidget::mousePressEvent(QMouseEvent*) {}
void GanttChartWidget::mouseReleaseEvent(QMouseEvent*) {}

} // namespace korvex::chart
