/*
 * Holds a chart's bars and works out which part of them shows and how it is labelled. Setting bars
 * drops those without a start, sorts the rest by start and rebuilds the per-line index; line
 * labels, view lookups and the automatic date range all rest on that order. A manual axis keeps a
 * stored range, an automatic one is worked out from the bars at each request, and panning or
 * zooming turns the current range into a manual one. Line label layouts are cached until the bars
 * or the style change.
 */
#include "chart/ganttmodel.h"

namespace korvex::chart {

double dayValue(QDate date) {
    return static_cast<double>(date.toJulianDay());
}

QDate dateOfValue(double value) {
    // Far beyond any calendar a user scrolls to; keeps the conversion defined after endless
    // zooming out.
    constexpr double limit = 1e9;
    // The negated test also catches NaN, which fails both comparisons, and gives an invalid date.
    // The floor then picks the day a fraction lies in: 2459000.75 gives 2459000, and -0.5 gives -1
    // where truncation would give 0.
    if (!(value > -limit && value < limit))
        return {};
    return QDate::fromJulianDay(static_cast<qint64>(std::floor(value)));
}

GanttStyle::GanttStyle() {
    lineLabelFont.setFamily(QStringLiteral("Times New Roman"));
    lineLabelFont.setPixelSize(12);
    dateLabelFont.setPixelSize(11);
    titleFont.setPointSize(12);
}

GanttModel::GanttModel() = default;

namespace {

// Orders bars by start, equal starts in the order given, as a stable sort would. Schedules
// come line by line, each line in start order, and span a few thousand days: a count per day
// orders them in one pass, and moving each bar once to its place needs no second list.
void putInStartOrder(QList<Bar>& bars) {
    const auto byStart = [](const Bar& a, const Bar& b) { return a.start < b.start; };
    // Empty and single-bar lists count as sorted and leave here, so data[0] below exists.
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
    // Counting needs a slot for each day between the first and last start, so it is used only
    // while that span stays in proportion to the bar count: 1000 bars allow 8096 days. One far-off
    // date sends the list to the stable sort, which gives the same order.
    if (hi - lo <= 4 * n + 4096) {
        std::vector<qsizetype> next(static_cast<size_t>(hi - lo + 2), 0);
        for (qsizetype i = 0; i < n; ++i)
            ++next[static_cast<size_t>(data[i].start.toJulianDay() - lo + 1)];
        // Counts sit one slot past their day, so the running sum leaves in next[d] the number of
        // bars starting before day lo + d, the first free place for that day. Starts on days 5, 3,
        // 5 count as 0 1 0 2, sum to 0 1 1 3 and give the order 1, 0, 2.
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
            // Marks the place as settled, so the outer loop skips it instead of walking the same
            // cycle again.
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

void GanttModel::clear() {
    setBars({});
}

void GanttModel::setBars(QList<Bar> bars) {
    // Bars without a start cannot be placed on the date axis.
    bars.removeIf([](const Bar& b) { return !b.start.isValid(); });
    // Needs the invalid starts gone, as their extreme day number would break the day span the sort
    // works out.
    putInStartOrder(bars);
    m_bars = std::move(bars);
    rebuildIndex();
    ++m_revision;
}

// Relies on m_bars being in start order: appending in that order leaves the starts of each line
// sorted for the binary search.
void GanttModel::rebuildIndex() {
    m_labelTexts.clear();
    m_labelTextReady.clear();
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

QString GanttModel::lineLabel(int line) const {
    if (line < 1 || line > m_lineCount)
        return {};
    const LineIndex& li = m_lines[static_cast<size_t>(line - 1)];
    if (li.bars.empty())
        return {};
    return m_bars[li.bars.front()].label;
}

QList<int> GanttModel::barsInView(AxisRange dates, int firstLine, int lastLine) const {
    QList<int> result;
    forEachBarInView(dates, firstLine, lastLine, [&result](int index) { result.append(index); });
    return result;
}

void GanttModel::setDateRange(QDate min, QDate max) {
    setDateRange(AxisRange{dayValue(min), dayValue(max)});
}

void GanttModel::setDateRange(AxisRange range) {
    m_dates = range;
    m_dateAuto = false;
    ++m_revision;
}

void GanttModel::setDateAxisAutomatic() {
    m_dateAuto = true;
    ++m_revision;
}

// Scans the whole list for the latest end, since start order says nothing about ends. A bar
// without an end counts as its start day, and a zero span is widened to one day.
AxisRange GanttModel::automaticDateRange() const {
    if (m_bars.isEmpty())
        return m_dates;
    double lo = dayValue(m_bars.front().start); // ordered by start
    double hi = lo;
    for (const Bar& b : m_bars)
        hi = std::max(hi, dayValue(b.end.isValid() ? b.end : b.start));
    if (hi <= lo)
        hi = lo + 1;
    return {lo, hi};
}

AxisRange GanttModel::dateRange() const {
    return m_dateAuto ? automaticDateRange() : m_dates;
}

void GanttModel::setLineRange(AxisRange range) {
    m_lineRange = range;
    m_lineAuto = false;
    ++m_revision;
}

void GanttModel::setLineAxisAutomatic() {
    m_lineAuto = true;
    ++m_revision;
}

AxisRange GanttModel::lineRange() const {
    if (!m_lineAuto)
        return m_lineRange;
    // Lines sit on whole numbers, so three lines give 0.5 to 3.5, and an empty chart still shows
    // 0.5 to 1.5.
    return {0.5, std::max(m_lineCount, 1) + 0.5};
}

namespace {

AxisRange panned(AxisRange r, double percent) {
    const double step = percent * r.span() / 100;
    return {r.min + step, r.max + step};
}

// Both ends move by c, so the span changes by twice that: at 120 the range 0 to 100 becomes 20 to
// 80, at 80 it becomes -20 to 120. At 150 it shrinks to a point.
AxisRange zoomed(AxisRange r, double percent) {
    const double c = r.span() * (percent - 100) / 100;
    return {r.min + c, r.max - c};
}

} // namespace

void GanttModel::panDates(double percent) {
    setDateRange(panned(dateRange(), percent));
}

void GanttModel::panLines(double percent) {
    setLineRange(panned(lineRange(), percent));
}

void GanttModel::zoom(double percent) {
    const AxisRange dates = zoomed(dateRange(), percent);
    const AxisRange lines = zoomed(lineRange(), percent);
    setDateRange(dates);
    setLineRange(lines);
}

QDate GanttModel::nextMonthLabel(QDate previous) {
    if (!previous.isValid())
        return {};
    return QDate(previous.year(), previous.month(), 1).addMonths(1);
}

QList<QDate> GanttModel::monthLabels(int everyNth) const {
    const AxisRange r = dateRange();
    QList<QDate> labels;
    if (!(r.max >= r.min))
        return labels; // also catches NaN
    // A step of zero would repeat the same date for ever.
    everyNth = std::max(everyNth, 1);
    // A range from 15 March to 20 June gives 1 April, 1 May and 1 June; a minimum on 1 March also
    // starts at 1 April.
    QDate d = nextMonthLabel(dateOfValue(r.min));
    while (d.isValid() && dayValue(d) <= r.max) {
        labels.append(d);
        d = d.addMonths(everyNth);
    }
    return labels;
}

QString GanttModel::dateLabelText(QDate date) {
    return date.toString(QStringLiteral("yy-MM-dd"));
}

const QStaticText& GanttModel::lineLabelText(int line) const {
    if (m_labelTexts.empty()) {
        m_labelTexts.resize(static_cast<size_t>(m_lineCount) + 1);
        m_labelTextReady.assign(static_cast<size_t>(m_lineCount) + 1, false);
    }
    // Slot 0 holds one blank text shared by lines outside 1 to m_lineCount, hence the extra
    // element above.
    const size_t i = line >= 1 && line <= m_lineCount ? static_cast<size_t>(line) : 0;
    if (!m_labelTextReady[i]) {
        QStaticText& text = m_labelTexts[i];
        text.setText(i == 0 ? QString() : lineLabel(line));
        text.setTextFormat(Qt::PlainText);
        text.setPerformanceHint(QStaticText::AggressiveCaching);
        text.prepare(QTransform(), m_style.lineLabelFont);
        m_labelTextReady[i] = true;
    }
    return m_labelTexts[i];
}

void GanttModel::setStyle(const GanttStyle& style) {
    m_labelTexts.clear();
    m_labelTextReady.clear();
    m_style = style;
    ++m_revision;
}

} // namespace korvex::chart
