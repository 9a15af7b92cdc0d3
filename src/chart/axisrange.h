#pragma once

#include <QDate>

namespace korvex::chart {

// A visible range of an axis. Date axes count in days (the Julian day number of a date);
// the line axis counts in lines.
struct AxisRange {
    double min = 0;
    double max = 1;
    double span() const { return max - min; }
    bool operator==(const AxisRange&) const = default;
};

double dayValue(QDate date);
QDate dateOfValue(double value); // the day a value lies in

} // namespace korvex::chart
