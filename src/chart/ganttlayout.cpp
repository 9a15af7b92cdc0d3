#include "chart/ganttlayout.h"

namespace korvex::chart {

GanttLayout::GanttLayout(const GanttModel& model, const QRectF& area, const QPaintDevice*)
    : m_model(model), m_area(area), m_plot(area) {}
double GanttLayout::xOf(double) const {
    return 0;
}
double GanttLayout::yOf(double) const {
    return 0;
}
double GanttLayout::dayAt(double) const {
    return 0;
}
double GanttLayout::lineAt(double) const {
    return 0;
}
QRectF GanttLayout::barRect(const Bar&) const {
    return {};
}
int GanttLayout::firstVisibleLine() const {
    return 1;
}
int GanttLayout::lastVisibleLine() const {
    return 0;
}
int GanttLayout::barAt(QPointF) const {
    return -1;
}

} // namespace korvex::chart
