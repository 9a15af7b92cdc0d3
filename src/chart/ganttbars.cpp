#include "chart/ganttbars.h"

namespace korvex::chart {

namespace {

// Orders bars by start, equal starts in the order given, as a stable sort would. Schedules
// come line by line, each line in start order, and span a few thousand days: a count per day
// orders them in one pass, and moving each bar once to its place needs no second list.
void putInStartOrder(QList<Bar>& bars) {
    const auto byStart = [](const Bar& a, const Bar& b) { return a.start < b.start; };
    if (std::is_sorted(bars.cbegin(), bars.cend(), byStart))
        return;
    const qsizetype n = bars.size();
    Bar* data = bars.data();
    qint64 lo = data[0].start.toJulianDay();
    qint64 hi = lo;
    for (qsizetype i = 1; i < n; ++i) {
        lo = std::min(lo, data[i].start.toJulianDay());
        hi = std::max(hi, data[i].start.toJulianDay());
    }
    // order[k]: the bar that goes to place k
    std::vector<qsizetype> order(static_cast<size_t>(n));
    if (hi - lo <= 4 * n + 4096) {
        std::vector<qsizetype> next(static_cast<size_t>(hi - lo + 2), 0);
        for (qsizetype i = 0; i < n; ++i)
            ++next[static_cast<size_t>(data[i].start.toJulianDay() - lo + 1)];
        for (size_t d = 1; d < next.size(); ++d)
            next[d] += next[d - 1];
        for (qsizetype i = 0; i < n; ++i)
            order[static_cast<size_t>(
                next[static_cast<size_t>(data[i].start.toJulianDay() - lo)]++)] = i;
    } else {
        for (qsizetype i = 0; i < n; ++i)
            order[static_cast<size_t>(i)] = i;
        std::stable_sort(order.begin(), order.end(), [data](qsizetype a, qsizetype b) {
            return data[a].start < data[b].start;
        });
    }
    // Follows each cycle of the permutation, holding one bar aside.
    for (qsizetype start = 0; start < n; ++start) {
        if (order[static_cast<size_t>(start)] == start)
            continue;
        Bar held = std::move(data[start]);
        qsizetype at = start;
        for (;;) {
            const qsizetype from = order[static_cast<size_t>(at)];
            order[static_cast<size_t>(at)] = at;
            if (from == start) {
                data[at] = std::move(held);
                break;
            }
            data[at] = std::move(data[from]);
            at = from;
        }
    }
}

} // namespace

void GanttBars::clear() {
    setBars({});
}

void GanttBars::setBars(QList<Bar> bars) {
    // Bars without a start cannot be placed on the date axis.
    bars.removeIf([](const Bar& b) { return !b.start.isValid(); });
    putInStartOrder(bars);
    m_bars = std::move(bars);
    rebuildIndex();
    ++m_revision;
}

void GanttBars::rebuildIndex() {
    m_lineCount = 0;
    for (const Bar& b : m_bars)
        m_lineCount = std::max(m_lineCount, b.line);
    m_lines.assign(static_cast<size_t>(m_lineCount), LineIndex{});
    std::vector<int> perLine(static_cast<size_t>(m_lineCount), 0);
    for (const Bar& b : m_bars)
        if (b.line >= 1)
            ++perLine[static_cast<size_t>(b.line - 1)];
    for (size_t l = 0; l < m_lines.size(); ++l) {
        m_lines[l].bars.reserve(static_cast<size_t>(perLine[l]));
        m_lines[l].starts.reserve(static_cast<size_t>(perLine[l]));
    }
    for (int i = 0; i < m_bars.size(); ++i) {
        const Bar& b = m_bars[i];
        if (b.line < 1)
            continue; // below the lowest line: never in view
        LineIndex& li = m_lines[static_cast<size_t>(b.line - 1)];
        const double start = dayValue(b.start);
        li.bars.push_back(i);
        li.starts.push_back(start);
        const double length = b.end.isValid() ? dayValue(b.end) - start : 0;
        li.longest = std::max(li.longest, length);
    }
}

QString GanttBars::lineLabel(int line) const {
    if (line < 1 || line > m_lineCount)
        return {};
    const LineIndex& li = m_lines[static_cast<size_t>(line - 1)];
    if (li.bars.empty())
        return {};
    return m_bars[li.bars.front()].label;
}

AxisRange GanttBars::dateSpan() const {
    if (m_bars.isEmpty())
        return {};
    double lo = dayValue(m_bars.front().start); // ordered by start
    double hi = lo;
    for (const Bar& b : m_bars)
        hi = std::max(hi, dayValue(b.end.isValid() ? b.end : b.start));
    if (hi <= lo)
        hi = lo + 1;
    return {lo, hi};
}

QList<int> GanttBars::barsInView(AxisRange dates, int firstLine, int lastLine) const {
    QList<int> result;
    forEachBarInView(dates, firstLine, lastLine, [&result](int index) { result.append(index); });
    return result;
}

} // namespace korvex::chart
