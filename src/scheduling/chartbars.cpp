#include "scheduling/chartbars.h"

#include "scheduling/chartwalk.h"

#include <limits>
#include <vector>

namespace korvex::scheduling {

QColor stateColour(BarState state) {
    switch (state) {
    case BarState::Finished:
        return QColor(0x80, 0x80, 0x80);
    case BarState::Overdue:
        return QColor(0xFF, 0x00, 0x00);
    case BarState::Actualized:
        return QColor(0x00, 0x00, 0xFF);
    case BarState::Coming:
        break;
    }
    return QColor(0x00, 0x80, 0x00);
}

QList<chart::Bar> chartBars(const ChartData& data) {
    QList<chart::Bar> bars;
    bars.reserve(data.bars.size());
    for (const ChartBar& b : data.bars)
        bars.append(chart::Bar{b.start, b.end, b.line, b.label, stateColour(b.state)});
    return bars;
}

namespace {
// Bits of a bar's state beside its line in a walk's record.
constexpr int StateBits = 2;
} // namespace

QList<chart::Bar> walkChartBars(store::Table& schedule, const platform::Clock& clock) {
    // The walk gives the bars line by line, and the chart keeps them by start. Moving a
    // million bars into that order afterwards jumps to and fro across all of their memory, so
    // the walk keeps a small record per bar, and each bar is made once, in its place, with a
    // count per start day (equal starts in walk order, as the chart's stable order has them).
    struct ToBars : scheduling::ChartBarSink {
        struct Record {
            qint32 start; // Julian days
            qint32 end;
            qint32 lineAndState; // line << StateBits | state
        };
        std::vector<Record> records;
        QList<QString> labels; // per line, from 1
        // Bars that no record can hold (dates outside the records' days, no end) send every
        // bar here, in walk order, for the chart to order.
        bool compact = true;
        QList<chart::Bar> bars;
        // in the order of BarState
        const QColor colours[4] = {stateColour(BarState::Finished), stateColour(BarState::Overdue),
                                   stateColour(BarState::Actualized),
                                   stateColour(BarState::Coming)};

        static bool fits(QDate d) {
            return d.isValid() && d.toJulianDay() > std::numeric_limits<qint32>::min() &&
                   d.toJulianDay() <= std::numeric_limits<qint32>::max();
        }
        chart::Bar barOf(size_t i) const {
            const Record& r = records[i];
            const int line = r.lineAndState >> StateBits;
            return chart::Bar{QDate::fromJulianDay(r.start), QDate::fromJulianDay(r.end), line,
                              labels[line - 1], colours[r.lineAndState & ((1 << StateBits) - 1)]};
        }
        void reserve(qsizetype rows) override { records.reserve(size_t(rows)); }
        void add(const ChartBar& b) override {
            if (compact &&
                (!fits(b.start) || !fits(b.end) || b.line < 1 || b.line >= 1 << (31 - StateBits))) {
                bars.reserve(qsizetype(records.capacity()));
                for (size_t i = 0; i < records.size(); ++i)
                    bars.append(barOf(i));
                records = {};
                compact = false;
            }
            if (!compact) {
                bars.append(chart::Bar{b.start, b.end, b.line, b.label, colours[int(b.state)]});
                return;
            }
            while (labels.size() < b.line)
                labels.append(QString());
            if (labels[b.line - 1].isNull())
                labels[b.line - 1] = b.label;
            records.push_back(Record{qint32(b.start.toJulianDay()), qint32(b.end.toJulianDay()),
                                     b.line << StateBits | int(b.state)});
        }
        QList<chart::Bar> take() {
            if (!compact || records.empty())
                return std::move(bars);
            qint64 lo = records.front().start;
            qint64 hi = lo;
            for (const Record& r : records) {
                lo = std::min<qint64>(lo, r.start);
                hi = std::max<qint64>(hi, r.start);
            }
            const size_t n = records.size();
            if (hi - lo > qint64(4 * n + 4096)) { // too many days to count: the chart orders
                bars.reserve(qsizetype(n));
                for (size_t i = 0; i < n; ++i)
                    bars.append(barOf(i));
                return std::move(bars);
            }
            std::vector<qsizetype> place(size_t(hi - lo + 2), 0);
            for (const Record& r : records)
                ++place[size_t(r.start - lo + 1)];
            for (size_t d = 1; d < place.size(); ++d)
                place[d] += place[d - 1];
            // Made in place order, so the bars' memory is written once, front to back.
            std::vector<qint32> order(n); // the record that goes to each place
            for (size_t i = 0; i < n; ++i)
                order[size_t(place[size_t(records[i].start - lo)]++)] = qint32(i);
            bars.reserve(qsizetype(n));
            for (const qint32 i : order)
                bars.append(barOf(size_t(i)));
            return std::move(bars);
        }
    } sink;
    walkChart(schedule, clock, sink);
    return sink.take();
}

} // namespace korvex::scheduling
