#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QList>
#include <QStaticText>
#include <QString>
#include <algorithm>
#include <cmath>
#include <vector>

namespace korvex::chart {

// One bar: an occurrence from start to end on a chart line (1 is the lowest line).
struct Bar {
    QDate start;
    QDate end;
    int line = 1;
    QString label; // the line's text on the left axis
    QColor colour;
    bool operator==(const Bar&) const = default;
};

// A visible range of an axis. Date axes count in days (the Julian day number of a date);
// the line axis counts in lines.
struct AxisRange {
    double min = 0;
    double max = 1;
    double span() const { return max - min; }
    bool operator==(const AxisRange&) const = default;
};

double dayValue(QDate date);
QDate dateOfValue(double value); // the day a value lies in

// How the date axis places its labels.
enum class DateLabelRule {
    MonthStarts, // the 1st of each month after the axis minimum, "yy-mm-dd"
    Automatic,   // a step that fits the width (days, months or years)
};

struct GanttStyle {
    QString title; // drawn above the chart when not empty
    QFont titleFont;
    QFont lineLabelFont; // left axis
    QFont dateLabelFont; // bottom axis
    DateLabelRule dateLabels = DateLabelRule::MonthStarts;
    bool depth3D = true; // a slight depth behind each bar
    GanttStyle();
};

// The chart's content, free of widgets: bars ordered by start, axis ranges, navigation and
// labels. Bars are indexed by line and by start, so that a view touches only what it shows.
class GanttModel {
public:
    GanttModel();

    // --- bars ---
    void clear();
    void setBars(QList<Bar> bars); // kept ordered by start; equal starts keep their order
    const QList<Bar>& bars() const { return m_bars; }
    int barCount() const { return static_cast<int>(m_bars.size()); }
    const Bar& bar(int index) const { return m_bars.at(index); }
    int lineCount() const { return m_lineCount; } // the highest line, 0 without bars
    QString lineLabel(int line) const;            // label of the line's first bar; "" if none
    // Indexes of the bars that reach into the date range on lines from firstLine to lastLine,
    // per line in start order.
    QList<int> barsInView(AxisRange dates, int firstLine, int lastLine) const;
    // Calls f(barIndex) for the same bars as barsInView, without building a list.
    template <typename F>
    void forEachBarInView(AxisRange dates, int firstLine, int lastLine, F&& f) const;

    // --- date axis (bottom and top) ---
    void setDateRange(QDate min, QDate max); // manual
    void setDateRange(AxisRange range);      // manual
    // Spans the bars (earliest start, latest end); without bars, the range set before.
    void setDateAxisAutomatic();
    bool isDateAxisAutomatic() const { return m_dateAuto; }
    AxisRange dateRange() const; // the visible range

    // --- line axis (left and right) ---
    void setLineRange(AxisRange range); // manual
    void setLineAxisAutomatic();        // all lines, half a line of room at both ends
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

    // --- look ---
    const GanttStyle& style() const { return m_style; }
    void setStyle(const GanttStyle& style);

    // The line's label laid out once for drawing (left axis font), until bars or style change.
    const QStaticText& lineLabelText(int line) const;

    // Counts changes, so views can tell when to repaint or re-layout.
    quint64 revision() const { return m_revision; }

private:
    void rebuildIndex();
    AxisRange automaticDateRange() const;

    QList<Bar> m_bars;
    int m_lineCount = 0;
    // Per line (index line - 1): its bars in start order, and the longest bar in days, so a
    // view finds its first bar by binary search.
    struct LineIndex {
        std::vector<int> bars;
        std::vector<double> starts;
        double longest = 0;
    };
    std::vector<LineIndex> m_lines;
    AxisRange m_dates;
    AxisRange m_lineRange{0.5, 1.5};
    bool m_dateAuto = false;
    bool m_lineAuto = true;
    GanttStyle m_style;
    quint64 m_revision = 0;
    mutable std::vector<QStaticText> m_labelTexts; // per line, filled as lines are drawn
    mutable std::vector<bool> m_labelTextReady;
};

template <typename F>
void GanttModel::forEachBarInView(AxisRange dates, int firstLine, int lastLine, F&& f) const {
    if (firstLine < 1)
        firstLine = 1;
    if (lastLine > m_lineCount)
        lastLine = m_lineCount;
    for (int line = firstLine; line <= lastLine; ++line) {
        const LineIndex& li = m_lines[static_cast<size_t>(line - 1)];
        // Bars starting after the view's end are out; so are those that end before its start,
        // and none starting earlier than start - longest can reach it.
        auto from = std::lower_bound(li.starts.begin(), li.starts.end(), dates.min - li.longest);
        auto to = std::upper_bound(from, li.starts.end(), dates.max);
        for (auto it = from; it != to; ++it) {
            const int index = li.bars[static_cast<size_t>(it - li.starts.begin())];
            if (dayValue(m_bars[index].end) >= dates.min)
                f(index);
        }
    }
}

} // namespace korvex::chart
