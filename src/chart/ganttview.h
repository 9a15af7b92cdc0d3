#pragma once

#include "chart/ganttbars.h"

namespace korvex::chart {

// What part of the bars shows: the date and line ranges, each set by hand or spanning the
// bars, and the navigation that moves them. It looks at bars it does not own; a copy looks at
// the same bars.
class GanttView {
public:
    explicit GanttView(const GanttBars& bars) : m_bars(&bars) {}

    const GanttBars& bars() const { return *m_bars; }

    // --- date axis (bottom and top) ---
    void setDateRange(QDate min, QDate max); // manual
    void setDateRange(AxisRange range);      // manual
    // Spans the bars (earliest start, latest end); without bars, the range set before.
    void setDateAxisAutomatic() { m_dateAuto = true; }
    bool isDateAxisAutomatic() const { return m_dateAuto; }
    AxisRange dateRange() const; // the visible range

    // --- line axis (left and right) ---
    void setLineRange(AxisRange range); // manual
    void setLineAxisAutomatic() {
        m_lineAuto = true;
    } // all lines, half a line of room at both ends
    bool isLineAxisAutomatic() const { return m_lineAuto; }
    AxisRange lineRange() const;

    // --- navigation; each leaves the moved axes manual ---
    // Moves the date axes by percent of their span (negative: earlier dates come into view).
    void panDates(double percent);
    // Moves the line axes by percent of their span (positive: the view moves up).
    void panLines(double percent);
    // Zooms every axis to percent: [a, b] becomes [a + c, b - c], c = (b - a)(percent - 100)/100.
    void zoom(double percent);
    void panLeft() { panDates(-10); }
    void panRight() { panDates(10); }
    void panUp() { panLines(10); }
    void panDown() { panLines(-10); }
    void zoomIn() { zoom(120); }
    void zoomOut() { zoom(80); }

    // --- date labels ---
    // Day 1 of the month after the month of previous.
    static QDate nextMonthLabel(QDate previous);
    // Label dates of the visible date range under the month-start rule: the 1st of every
    // month later than the axis minimum and not later than the maximum. everyNth thins them
    // when the view is too wide for one label a month.
    QList<QDate> monthLabels(int everyNth = 1) const;
    static QString dateLabelText(QDate date); // "yy-mm-dd"

private:
    const GanttBars* m_bars;
    AxisRange m_dates;
    AxisRange m_lineRange{0.5, 1.5};
    bool m_dateAuto = false;
    bool m_lineAuto = true;
};

} // namespace korvex::chart
