/*
 * Checks the date arithmetic of scheduling without a window or a stored table: the rows
 * BuildOccurrenceSeries makes from an entry, the end dates CalcEndDate gives for a duration, and
 * the words IsTimeType accepts. The helpers series() and endDate() each turn one line of a table
 * into a DateCase, and a single test body chooses the function to call by whether the interval is
 * empty. CalcEndDate takes today's date as an argument, so the results do not depend on the day
 * the tests run.
 */
#include "scheduling/series.h"
#include "scheduling/timetypes.h"

#include <gtest/gtest.h>

using namespace korvex::scheduling;

namespace {

// The date CalcEndDate must fall back to for a word that is no time type. No case with a real time
// type expects this date, so a fallback cannot pass for a computed end.
const QDate Today(2006, 3, 15);

// One table for the series and the end dates. A series case starts from a first date and
// expects the adjusted first date followed by the row dates; an end-date case (no interval)
// expects CalcEndDate of its duration.
struct DateCase {
    const char* name;
    QString interval; // empty: an end-date case
    int intervalQuantity;
    QString durationType;
    int durationQuantity;
    QDate from;
    int repetitions;
    // Holds repetitions + 1 dates for a series, the adjusted first date and then one per row, and
    // exactly one date for an end-date case. It may not be empty, as the test reads its first
    // element.
    QList<QDate> expected;
};

// The duration quantity is fixed at 1, because a series case varies only the duration's type. That
// type matters to the first date of a yearly series: from 10 May 2005 a Month duration starts on 1
// June, a Quarter duration on 1 July.
DateCase series(const char* name, const QString& interval, int n, const QString& durationType,
                QDate from, int repetitions, QList<QDate> expected) {
    return {name, interval, n, durationType, 1, from, repetitions, std::move(expected)};
}

// The empty interval is what sends the case to CalcEndDate. An invalid QDate is a legitimate
// expected end, used where the result leaves the calendar.
DateCase endDate(const char* name, const QString& timeType, int q, QDate start, QDate end) {
    return {name, QString(), 0, timeType, q, start, 0, {end}};
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DateCase; otherwise a failure prints the raw bytes of the struct.
void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.name;
}

class DateCases : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateCases, GivesTheExpectedDates) {
    const DateCase& c = GetParam();
    if (c.interval.isEmpty()) {
        EXPECT_EQ(CalcEndDate(c.durationType, c.durationQuantity, c.from, Today), c.expected[0]);
        return;
    }
    EventEntry entry;
    entry.event = QStringLiteral("Pumps");
    entry.checklist = QStringLiteral("Pump check");
    entry.firstDate = c.from;
    entry.intervalType = c.interval;
    entry.intervalQuantity = c.intervalQuantity;
    entry.durationType = c.durationType;
    entry.durationQuantity = c.durationQuantity;
    entry.repetitions = c.repetitions;
    const OccurrenceSeries s = BuildOccurrenceSeries(entry);
    // The adjusted first date is checked apart from the rows, since it is set even when there are
    // no repetitions and so no row carries it.
    EXPECT_EQ(s.firstDate, c.expected.front());
    QList<QDate> dates;
    for (const OccurrenceRow& row : s.rows) {
        dates.append(row.startDate);
        // The duration's time type, never the interval's.
        EXPECT_EQ(row.timeType, c.durationType);
        EXPECT_EQ(row.duration, c.durationQuantity);
        EXPECT_EQ(row.event, entry.event);
        EXPECT_EQ(row.checklist, entry.checklist);
    }
    // With zero repetitions mid(1) is an empty list, so NoRepetitions also proves that no row was
    // made.
    EXPECT_EQ(dates, c.expected.mid(1));
}

const QString Day = timetypes::Day;
const QString Week = timetypes::Week;
const QString Month = timetypes::Month;
const QString Quarter = timetypes::Quarter;
const QString Year = timetypes::Year;

// Week2FromWednesday moves 2 March 2005 to Monday 7 March and then steps 14 days, to 21 March and
// 4 April. Quarter starts are the first of January, April, July and October, so 20 November goes
// to 1 January. The search for one ends with the year 2100: 15 December 2099 still finds 1 January
// 2100, but 15 February 2100 moves a single day. Month arithmetic cuts to the last day of a
// shorter month, 31 January giving 28 or 29 February.
INSTANTIATE_TEST_SUITE_P(
    Scheduling, DateCases,
    ::testing::Values(
        series("Week2FromWednesday", Week, 2, Day, QDate(2005, 3, 2), 3,
               {QDate(2005, 3, 7), QDate(2005, 3, 7), QDate(2005, 3, 21), QDate(2005, 4, 4)}),
        series("Month5", Month, 5, Day, QDate(2005, 11, 20), 3,
               {QDate(2005, 12, 1), QDate(2005, 12, 1), QDate(2006, 5, 1), QDate(2006, 10, 1)}),
        series("Quarter1SkipsDecember", Quarter, 1, Week, QDate(2005, 11, 20), 4,
               {QDate(2006, 1, 1), QDate(2006, 1, 1), QDate(2006, 4, 1), QDate(2006, 7, 1),
                QDate(2006, 10, 1)}),
        series("YearWithMonthDuration", Year, 2, Month, QDate(2005, 5, 10), 3,
               {QDate(2005, 6, 1), QDate(2005, 6, 1), QDate(2007, 6, 1), QDate(2009, 6, 1)}),
        series("YearWithQuarterDuration", Year, 2, Quarter, QDate(2005, 5, 10), 3,
               {QDate(2005, 7, 1), QDate(2005, 7, 1), QDate(2007, 7, 1), QDate(2009, 7, 1)}),
        series("MondayStays", Week, 1, Day, QDate(2005, 3, 7), 2,
               {QDate(2005, 3, 7), QDate(2005, 3, 7), QDate(2005, 3, 14)}),
        series("FirstOfMonthStays", Month, 1, Day, QDate(2005, 11, 1), 2,
               {QDate(2005, 11, 1), QDate(2005, 11, 1), QDate(2005, 12, 1)}),
        series("QuarterStartStays", Quarter, 1, Day, QDate(2006, 4, 1), 1,
               {QDate(2006, 4, 1), QDate(2006, 4, 1)}),
        series("QuarterSearchStopsIn2100", Quarter, 1, Day, QDate(2100, 2, 15), 1,
               {QDate(2100, 2, 16), QDate(2100, 2, 16)}),
        series("QuarterSearchReaches2100", Quarter, 1, Day, QDate(2099, 12, 15), 1,
               {QDate(2100, 1, 1), QDate(2100, 1, 1)}),
        series("OneRepetition", Month, 1, Week, QDate(2005, 11, 20), 1,
               {QDate(2005, 12, 1), QDate(2005, 12, 1)}),
        series("NoRepetitions", Month, 1, Week, QDate(2005, 11, 20), 0, {QDate(2005, 12, 1)}),
        endDate("Month3", Month, 3, QDate(2005, 11, 1), QDate(2006, 2, 1)),
        endDate("Month24", Month, 24, QDate(2005, 3, 1), QDate(2007, 3, 1)),
        endDate("Quarter2", Quarter, 2, QDate(2005, 10, 1), QDate(2006, 4, 1)),
        endDate("Week2", Week, 2, QDate(2005, 3, 9), QDate(2005, 3, 23)),
        endDate("Day1", Day, 1, QDate(2006, 3, 15), QDate(2006, 3, 16)),
        endDate("Year1", Year, 1, QDate(2005, 6, 1), QDate(2006, 6, 1)),
        endDate("NotATimeTypeGivesToday", QStringLiteral("Dag"), 3, QDate(2001, 1, 1), Today),
        endDate("LetterCaseCounts", QStringLiteral("month"), 1, QDate(2001, 1, 1), Today),
        endDate("MonthEndCut", Month, 1, QDate(2005, 1, 31), QDate(2005, 2, 28)),
        endDate("MonthEndLeapYear", Month, 1, QDate(2004, 1, 31), QDate(2004, 2, 29)),
        endDate("QuarterEndCut", Quarter, 1, QDate(2005, 11, 30), QDate(2006, 2, 28)),
        endDate("LeapDayYear", Year, 1, QDate(2004, 2, 29), QDate(2005, 2, 28)),
        endDate("QuantityBeyondCalendar", Month, 2'000'000'000, QDate(2005, 1, 1), QDate())),
    [](const ::testing::TestParamInfo<DateCase>& p) { return std::string(p.param.name); });

class TimeTypeWords : public ::testing::TestWithParam<std::pair<const char*, bool>> {};

// The comparison is of the whole word: another letter case, a trailing blank or an empty text is
// refused.
TEST_P(TimeTypeWords, AreExactWords) {
    EXPECT_EQ(IsTimeType(QString::fromUtf8(GetParam().first)), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Scheduling, TimeTypeWords,
                         ::testing::Values(std::pair{"Day", true}, std::pair{"Week", true},
                                           std::pair{"Month", true}, std::pair{"Quarter", true},
                                           std::pair{"Year", true}, std::pair{"year", false},
                                           std::pair{"Day ", false}, std::pair{"", false},
                                           std::pair{"Dag", false}));

} // namespace
