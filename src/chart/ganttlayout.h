#pragma once

#include "chart/ganttstyle.h"
#include "chart/ganttview.h"

#include <QPointF>
#include <QRectF>

class QPaintDevice;

namespace korvex::chart {

// Where things go when a view of bars is drawn in a style into an area: the plot rectangle,
// value to pixel mapping, bar rectangles and the hit test. The painter and the widget share it.
class GanttLayout {
public:
    // device gives the resolution for point-sized fonts (null: the screen's).
    GanttLayout(const GanttView& view, const GanttStyle& style, const QRectF& area,
                const QPaintDevice* device = nullptr);

    const GanttView& view() const { return m_view; }
    const GanttBars& bars() const { return m_view.bars(); }
    const GanttStyle& style() const { return m_style; }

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
    GanttView m_view;
    GanttStyle m_style;
    QRectF m_area;
    QRectF m_plot;
    QRectF m_title;
    AxisRange m_dates;
    AxisRange m_lines;
    double m_depth = 0;
    double m_thickness = 0;
};

} // namespace korvex::chart
