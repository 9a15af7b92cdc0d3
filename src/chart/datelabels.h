#pragma once

#include "chart/ganttlayout.h"

#include <QDate>
#include <QList>
#include <QRectF>
#include <QString>

class QFontMetricsF;

namespace korvex::chart {

// One tick of the bottom (date) axis and its label, as it is drawn.
struct DateTick {
    QDate date;
    double x = 0; // the tick and its grid line
    QString text; // empty when the label is left out
    QRectF box;   // where the text stands; empty when it is left out
};

// A text as wide as any label the rule makes, to size the room the labels need.
QString sizingDateLabel(DateLabelRule rule);

// The ticks of the date axis of a chart laid out by layout, with fm the metrics of the date
// label font on the device painted on. The dates follow the style's label rule; each label is
// centred under its tick, moved inwards where it would pass an edge of the chart's area, and
// left out where it would then overlap the label before it, so every label shown is whole.
QList<DateTick> layoutDateTicks(const GanttLayout& layout, const QFontMetricsF& fm);

} // namespace korvex::chart
