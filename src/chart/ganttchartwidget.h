#pragma once

#include "chart/ganttpainter.h"

#include <QWidget>

namespace korvex::chart {

// The Gantt chart on screen: owns its bars, their view and the painter with its style; paints
// them, reports clicks on bars and shows the hint "Click to change" once the mouse has been over
// a bar. Navigation calls move the axes and repaint.
class GanttChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit GanttChartWidget(QWidget* parent = nullptr);

    const GanttBars& bars() const { return m_bars; }
    // Replaces the bars and repaints; the axis ranges stay.
    void setBars(QList<Bar> bars);
    // The view's ranges; a change made here shows at the next paint (update() for one now).
    GanttView& view() { return m_view; }
    const GanttView& view() const { return m_view; }
    const GanttStyle& style() const { return m_painter.style(); }
    void setStyle(const GanttStyle& style);

    void panLeft();
    void panRight();
    void panUp();
    void panDown();
    void zoomIn();
    void zoomOut();

    // Index of the bar at a widget point, or -1.
    int barAt(QPointF point) const;
    // Whether the hint has been turned on (the mouse was over a bar).
    bool hintShown() const { return m_hintShown; }

signals:
    // A click on a bar; clicked() follows for the same click.
    void barClicked(const korvex::chart::Bar& bar);
    // Every click on the chart, on a bar or not.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    GanttBars m_bars;
    GanttView m_view{m_bars};
    GanttPainter m_painter;
    bool m_hintShown = false;
    bool m_pressed = false;
};

} // namespace korvex::chart
