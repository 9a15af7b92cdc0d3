#include "scheduling/timetypes.h"

namespace korvex::scheduling {

bool IsTimeType(const QString& word) {
    return word == timetypes::Day || word == timetypes::Week || word == timetypes::Month ||
           word == timetypes::Quarter || word == timetypes::Year;
}

QDate NextMonday(QDate d) {
    if (!d.isValid())
        return d;
    return d.addDays((8 - d.dayOfWeek()) % 7);
}

QDate FirstOfMonthFrom(QDate d) {
    if (!d.isValid() || d.day() == 1)
        return d;
    return QDate(d.year(), d.month(), 1).addMonths(1);
}

QDate FirstOfQuarterFrom(QDate d) {
    if (!d.isValid())
        return d;
    const bool quarterStart = d.day() == 1 && (d.month() - 1) % 3 == 0;
    if (quarterStart)
        return d;
    // The day-by-day search this replaces stopped at the first day of 2100 it examined.
    if (d.year() == 2100)
        return d.addDays(1);
    const int nextQuarterMonth = (d.month() - 1) / 3 * 3 + 4; // 4, 7, 10 or 13
    return QDate(d.year(), 1, 1).addMonths(nextQuarterMonth - 1);
}

namespace {

// Whole months later, the day of month kept or cut to the month's last day (addMonths does
// the cut). Counts beyond the calendar give a null date instead of overflowing.
QDate addMonthsSafe(QDate start, qint64 months) {
    constexpr qint64 limit = 12 * 1'000'000;
    if (months > limit || months < -limit)
        return {};
    return start.addMonths(static_cast<int>(months));
}

} // namespace

QDate CalcEndDate(const QString& timeType, int quantity, QDate start, QDate today) {
    const qint64 q = quantity;
    if (timeType == timetypes::Day)
        return start.addDays(q);
    if (timeType == timetypes::Week)
        return start.addDays(7 * q);
    if (timeType == timetypes::Month)
        return addMonthsSafe(start, q);
    if (timeType == timetypes::Quarter)
        return addMonthsSafe(start, 3 * q);
    if (timeType == timetypes::Year)
        return addMonthsSafe(start, 12 * q);
    return today;
}

} // namespace korvex::scheduling
