#pragma once

#include "chart/axisrange.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <algorithm>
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

// The chart's bars ordered by start, indexed by line and by start, so that a view touches only
// what it shows. Free of widgets, views and looks.
class GanttBars {
public:
    void clear();
    void setBars(QList<Bar> bars); // kept ordered by start; equal starts keep their order
    const QList<Bar>& bars() const { return m_bars; }
    bool isEmpty() const { return m_bars.isEmpty(); }
    int barCount() const { return static_cast<int>(m_bars.size()); }
    const Bar& bar(int index) const { return m_bars.at(index); }
    int lineCount() const { return m_lineCount; } // the highest line, 0 without bars
    QString lineLabel(int line) const;            // label of the line's first bar; "" if none
    // From the earliest start to the latest end, at least a day; {0, 1} without bars.
    AxisRange dateSpan() const;
    // Indexes of the bars that reach into the date range on lines from firstLine to lastLine,
    // per line in start order.
    QList<int> barsInView(AxisRange dates, int firstLine, int lastLine) const;
    // Calls f(barIndex) for the same bars as barsInView, without building a list.
    template <typename F>
    void forEachBarInView(AxisRange dates, int firstLine, int lastLine, F&& f) const;

    // Counts the changes of the bars, so that whoever keeps something made from them can tell
    // when it is out of date.
    quint64 revision() const { return m_revision; }

private:
    void rebuildIndex();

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
    quint64 m_revision = 0;
};

template <typename F>
void GanttBars::forEachBarInView(AxisRange dates, int firstLine, int lastLine, F&& f) const {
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
