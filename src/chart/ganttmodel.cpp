#include "chart/ganttmodel.h"

namespace korvex::chart {

double dayValue(QDate date) {
    return static_cast<double>(date.toJulianDay());
}
QDate dateOfValue(double value) {
    return QDate::fromJulianDay(static_cast<qint64>(value));
}

GanttStyle::GanttStyle() {}
GanttModel::GanttModel() {}
void GanttModel::clear() {}
void GanttModel::setBars(QList<Bar> bars) {
    m_bars = std::move(bars);
}
QString GanttModel::lineLabel(int) const {
    return {};
}
QList<int> GanttModel::barsInView(AxisRange, int, int) const {
    return {};
}
void GanttModel::setDateRange(QDate, QDate) {}
void GanttModel::setDateRange(AxisRange) {}
void GanttModel::setDateAxisAutomatic() {}
AxisRange GanttModel::dateRange() const {
    return m_dates;
}
void GanttModel::setLineRange(AxisRange) {}
void GanttModel::setLineAxisAutomatic() {}
AxisRange GanttModel::lineRange() const {
    return m_lineRange;
}
void GanttModel::panDates(double) {}
void GanttModel::panLines(double) {}
void GanttModel::zoom(double) {}
QDate GanttModel::nextMonthLabel(QDate) {
    return {};
}
QList<QDate> GanttModel::monthLabels() const {
    return {};
}
QString GanttModel::dateLabelText(QDate) {
    return {};
}
void GanttModel::setStyle(const GanttStyle& style) {
    m_style = style;
}
void GanttModel::rebuildIndex() {}
AxisRange GanttModel::automaticDateRange() const {
    return m_dates;
}

} // namespace korvex::chart
