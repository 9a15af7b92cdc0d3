#include "scheduling/chartbars.h"

#include "scheduling/chartwalk.h"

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

QList<chart::Bar> walkChartBars(store::Table& schedule, const platform::Clock& clock) {
    struct ToBars : scheduling::ChartBarSink {
        QList<chart::Bar> bars;
        // in the order of BarState
        const QColor colours[4] = {stateColour(BarState::Finished), stateColour(BarState::Overdue),
                                   stateColour(BarState::Actualized),
                                   stateColour(BarState::Coming)};
        void reserve(qsizetype rows) override { bars.reserve(rows); }
        void add(const ChartBar& b) override {
            bars.append(chart::Bar{b.start, b.end, b.line, b.label, colours[int(b.state)]});
        }
    } sink;
    walkChart(schedule, clock, sink);
    return std::move(sink.bars);
}

} // namespace korvex::scheduling
