#pragma once

#include "chart/ganttmodel.h"

#include <QPointF>
#include <QRectF>

class QPaintDevice;

namespace korvex::chart {

// Where things go when a model is drawn into an area: the plot rectangle, value to pixel
// mapping, bar rectangles and the hit test. The painter and the widget share it.
class GanttLayout {
public:
    // device gives the resolution for point-sized fonts (null: the screen's).
    GanttLayout(const GanttModel& model, const QRectF& area, const QPaintDevice* device = nullptr);

    const QRectF& area() const { return m_area; }
    const QRectF& plot() const { return m_plot; } // inside the axes
    double depth() const { return m_depth; }      // pixels of the 3D offset (0 when flat)
    double barThickness() const { return m_thickness; }
    QRectF titleRect() const { return m_title; }

    double xOf(double day) const;
    double yOf(double line) const;
    double dayAt(double x) const;
    double lineAt(double y) const;
    // The front face of a bar.
    QRectF barRect(const Bar& bar) const;
    // First and last line that can show in the plot.
    int firstVisibleLine() const;
    int lastVisibleLine() const;

    // Index of the bar under the point, or -1. Where bars overlap, the one drawn last (on top).
    int barAt(QPointF point) const;

private:
    const GanttModel& m_model;
    QRectF m_area;
    QRectF m_plot;
    QRectF m_title;
    AxisRange m_dates;
    AxisRange m_lines;
    double m_depth = 0;
    double m_thickness = 0;
};

} // namespace korvex::chart
