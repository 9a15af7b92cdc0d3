#pragma once

#include "chart/ganttstyle.h"
#include "chart/ganttview.h"

#include <QRectF>
#include <QStaticText>
#include <optional>
#include <vector>

class QPainter;

namespace korvex::chart {

class GanttLayout;

// Draws a view of bars in its style on any painter (widget, printer, image): white background,
// axes with their labels, and the bars in view with a slight depth. No legend. Only bars in
// view are touched. It keeps each line's label laid out between paints of the same bars, so a
// painter that lives as long as its widget repaints quickly.
class GanttPainter {
public:
    explicit GanttPainter(GanttStyle style = {}) : m_style(std::move(style)) {}

    const GanttStyle& style() const { return m_style; }
    void setStyle(const GanttStyle& style);

    void paint(QPainter& painter, const QRectF& area, const GanttView& view);

private:
    // The line's label laid out once in the left axis font, until the bars or the style change.
    void paintLineLabels(QPainter& p, const GanttLayout& layout);
    const QStaticText& lineLabelText(const GanttBars& bars, int line);

    GanttStyle m_style;
    std::vector<std::optional<QStaticText>> m_labelTexts; // per line, filled as lines are drawn
    const GanttBars* m_labelsOf = nullptr;
    quint64 m_labelsRevision = 0;
};

} // namespace korvex::chart
