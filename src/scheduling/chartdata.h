#pragma once

#include "scheduling/barstate.h"

#include <QDate>
#include <QList>
#include <QString>

namespace korvex::scheduling {

// One bar of the schedule chart, built from one Schedule row.
struct ChartBar {
    QDate start;
    QDate end;     // CalcEndDate of the row
    int line = 1;  // the event's chart line, 1 the lowest
    QString label; // the event name
    BarState state = BarState::Coming;
    bool operator==(const ChartBar&) const = default;
};

// What the chart walk gives: the bars in event order, then by start, and the number of lines.
struct ChartData {
    QList<ChartBar> bars;
    int lineCount = 0;
};

} // namespace korvex::scheduling
