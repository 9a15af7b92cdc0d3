/*
 * Turns schedule chart entries into drawable bars, one for each entry in the same order, with the
 * state reduced to a colour.
 */
#include "chart/statecolours.h"

namespace korvex::chart {

QColor stateColour(scheduling::BarState state) {
    switch (state) {
    case scheduling::BarState::Finished:
        return QColor(0x80, 0x80, 0x80);
    case scheduling::BarState::Overdue:
        return QColor(0xFF, 0x00, 0x00);
    case scheduling::BarState::Actualized:
        return QColor(0x00, 0x00, 0xFF);
    // Leaves the switch for the final return, which also gives a colour to a value outside the
    // listed states.
    case scheduling::BarState::Coming:
        break;
    }
    return QColor(0x00, 0x80, 0x00);
}

QList<Bar> barsOf(const scheduling::ChartData& data) {
    QList<Bar> bars;
    bars.reserve(data.bars.size());
    for (const scheduling::ChartBar& b : data.bars)
        bars.append(Bar{b.start, b.end, b.line, b.label, stateColour(b.state)});
    return bars;
}

} // namespace korvex::chart
