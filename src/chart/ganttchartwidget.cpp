/*
 * Connects the bars, their view and the painter to Qt's paint and mouse events. Setters and
 * navigation calls change the state and then ask for a repaint, which Qt runs later, so several
 * changes in a row can share one paint. Mouse handlers find bars through barAt, and a click needs
 * a left press followed by a release inside the widget.
 */
#include "chart/ganttchartwidget.h"

#include "chart/ganttlayout.h"

#include <QMouseEvent>
#include <QPainter>

namespace korvex::chart {

GanttChartWidget::GanttChartWidget(QWidget* parent) : QWidget(parent) {
    // Without tracking, moves arrive only while a button is held, and the hint would not appear on
    // hovering.
    setMouseTracking(true);
    setAccessibleName(tr("Gantt chart"));
    setAttribute(Qt::WA_OpaquePaintEvent); // the painter fills every pixel
}

void GanttChartWidget::setBars(QList<Bar> bars) {
    m_bars.setBars(std::move(bars));
    update();
}

void GanttChartWidget::setStyle(const GanttStyle& style) {
    m_painter.setStyle(style);
    update();
}

void GanttChartWidget::panLeft() {
    m_view.panLeft();
    update();
}

void GanttChartWidget::panRight() {
    m_view.panRight();
    update();
}

void GanttChartWidget::panUp() {
    m_view.panUp();
    update();
}

void GanttChartWidget::panDown() {
    m_view.panDown();
    update();
}

void GanttChartWidget::zoomIn() {
    m_view.zoomIn();
    update();
}

void GanttChartWidget::zoomOut() {
    m_view.zoomOut();
    update();
}

int GanttChartWidget::barAt(QPointF point) const {
    // The layout is built anew for each call, so it follows the current ranges, style and widget
    // size.
    return GanttLayout(m_view, style(), rect(), this).barAt(point);
}

void GanttChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_painter.paint(painter, rect(), m_view);
}

void GanttChartWidget::mouseMoveEvent(QMouseEvent* event) {
    // The hint is off until the mouse first meets a bar, then stays on.
    if (!m_hintShown && barAt(event->position()) >= 0) {
        m_hintShown = true;
        setToolTip(tr("Click to change"));
    }
    QWidget::mouseMoveEvent(event);
}

void GanttChartWidget::mousePressEvent(QMouseEvent* event) {
    // Pressing another button while the left one is down cancels the click.
    m_pressed = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void GanttChartWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed || event->button() != Qt::LeftButton || !rect().contains(event->pos())) {
        m_pressed = false;
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    // The bar under the release counts, even if the press began elsewhere.
    const int index = barAt(event->position());
    if (index >= 0) {
        // A copy: a handler may rebuild the bars.
        const Bar bar = m_bars.bar(index);
        emit barClicked(bar);
    }
    emit clicked();
}

} // namespace korvex::chart
