#include "chart/axisrange.h"

#include <cmath>

namespace korvex::chart {

double dayValue(QDate date) {
    return static_cast<double>(date.toJulianDay());
}

QDate dateOfValue(double value) {
    // Far beyond any calendar a user scrolls to; keeps the conversion defined after endless
    // zooming out.
    constexpr double limit = 1e9;
    if (!(value > -limit && value < limit))
        return {};
    return QDate::fromJulianDay(static_cast<qint64>(std::floor(value)));
}

} // namespace korvex::chart
