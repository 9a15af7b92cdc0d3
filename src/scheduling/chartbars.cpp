#include "scheduling/chartbars.h"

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

} // namespace korvex::scheduling
