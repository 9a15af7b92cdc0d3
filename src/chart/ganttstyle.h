#pragma once

#include <QFont>
#include <QString>

namespace korvex::chart {

// How the date axis places its labels.
enum class DateLabelRule {
    MonthStarts, // the 1st of each month after the axis minimum, "yy-mm-dd"
    Automatic,   // a step that fits the width (days, months or years)
};

// The chart's look, handed to whatever draws it: a print gets its own copy with fonts for the
// page while the screen keeps its own.
struct GanttStyle {
    QString title; // drawn above the chart when not empty
    QFont titleFont;
    QFont lineLabelFont; // left axis
    QFont dateLabelFont; // bottom axis
    DateLabelRule dateLabels = DateLabelRule::MonthStarts;
    bool depth3D = true; // a slight depth behind each bar
    GanttStyle();
};

} // namespace korvex::chart
