#pragma once

#include <QDate>
#include <QString>

namespace korvex::scheduling {

// The routines in PascalCase keep the names the program's routines have always had, so they can
// be found by those names; everything else is camelCase.

// The five time type words. Compared exactly, letter case significant.
namespace timetypes {
inline const QString Day = QStringLiteral("Day");
inline const QString Week = QStringLiteral("Week");
inline const QString Month = QStringLiteral("Month");
inline const QString Quarter = QStringLiteral("Quarter");
inline const QString Year = QStringLiteral("Year");
} // namespace timetypes

// True for "Day", "Week", "Month", "Quarter" and "Year" only.
bool IsTimeType(const QString& word);

// The first Monday on or after d.
QDate NextMonday(QDate d);
// The first day 1 of a month on or after d.
QDate FirstOfMonthFrom(QDate d);
// The first 1 January, 1 April, 1 July or 1 October on or after d. The search gives up in the
// year 2100: a date in 2100 that is not a quarter start moves on by one day only.
QDate FirstOfQuarterFrom(QDate d);

// End date of an occurrence of quantity units of timeType from start. Months, quarters and
// years keep the day of month; a day that the target month lacks (the 31st, 29 February)
// becomes that month's last day. A word that is no time type gives today. A quantity so large
// that the date leaves the calendar gives a null date.
QDate CalcEndDate(const QString& timeType, int quantity, QDate start, QDate today);

} // namespace korvex::scheduling
