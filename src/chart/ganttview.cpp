/*
 * Keeps the visible date and line ranges over bars that must outlive the view. Automatic ranges
 * are read from the bars at each request, so changed bars show without the view being told.
 * Navigation starts from the range now in force and stores the result as manual, which ends
 * automatic following for that axis.
 */
#include "chart/ganttview.h"

namespace korvex::chart {

void GanttView::setDateRange(QDate min, QDate max) {
    setDateRange(AxisRange{dayValue(min), dayValue(max)});
}

void GanttView::setDateRange(AxisRange range) {
    m_dates = range;
    m_dateAuto = false;
}

AxisRange GanttView::dateRange() const {
    return m_dateAuto && !m_bars->isEmpty() ? m_bars->dateSpan() : m_dates;
}

void GanttView::setLineRange(AxisRange range) {
    m_lineRange = range;
    m_lineAuto = false;
}

AxisRange GanttView::lineRange() const {
    if (!m_lineAuto)
        return m_lineRange;
    return {0.5, std::max(m_bars->lineCount(), 1) + 0.5};
}

namespace {

AxisRange panned(AxisRange r, double percent) {
    const double step = percent * r.span() / 100;
    return {r.min + step, r.max + step};
}

// Zooms about the middle: at 120 a span of 30 days loses 6 at each end and keeps 18, while at 80
// it grows to 42. A zoom in followed by a zoom out therefore does not restore the range.
AxisRange zoomed(AxisRange r, double percent) {
    const double c = r.span() * (percent - 100) / 100;
    return {r.min + c, r.max - c};
}

} // namespace

void GanttView::panDates(double percent) {
    setDateRange(panned(dateRange(), percent));
}

void GanttView::panLines(double percent) {
    setLineRange(panned(lineRange(), percent));
}

void GanttView::zoom(double percent) {
    const AxisRange dates = zoomed(dateRange(), percent);
    const AxisRange lines = zoomed(lineRange(), percent);
    setDateRange(dates);
    setLineRange(lines);
}

QDate GanttView::nextMonthLabel(QDate previous) {
    if (!previous.isValid())
        return {};
    // Going to day 1 first keeps the month step exact: 31 January gives 1 February.
    return QDate(previous.year(), previous.month(), 1).addMonths(1);
}

QList<QDate> GanttView::monthLabels(int everyNth) const {
    const AxisRange r = dateRange();
    QList<QDate> labels;
    if (!(r.max >= r.min))
        return labels; // also catches NaN
    everyNth = std::max(everyNth, 1);
    QDate d = nextMonthLabel(dateOfValue(r.min));
    while (d.isValid() && dayValue(d) <= r.max) {
        labels.append(d);
        d = d.addMonths(everyNth);
    }
    return labels;
}

QString GanttView::dateLabelText(QDate date) {
    return date.toString(QStringLiteral("yy-MM-dd"));
}

} // namespace korvex::chart
