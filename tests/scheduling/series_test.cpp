/*
 * Checks how an entry is expanded into rows in memory, with no table involved. Event and checklist
 * names are cut to 50 UTF-16 units on the way, empty names pass through, and the first date is
 * adjusted by interval type.
 */
#include "scheduling/series.h"
#include "scheduling/timetypes.h"

#include <gtest/gtest.h>

using namespace korvex::scheduling;

namespace {

// A weekly entry with two repetitions, so the built series has two rows to inspect.
EventEntry entryNamed(const QString& event, const QString& checklist) {
    EventEntry e;
    e.event = event;
    e.checklist = checklist;
    e.firstDate = QDate(2005, 3, 7);
    e.intervalType = timetypes::Week;
    e.durationType = timetypes::Day;
    e.repetitions = 2;
    return e;
}

TEST(SchedulingSeries, NamesAreCutToTheFieldSize) {
    const QString longName(60, QLatin1Char('x'));
    const OccurrenceSeries s = BuildOccurrenceSeries(entryNamed(longName, longName + "y"));
    ASSERT_EQ(s.rows.size(), 2);
    EXPECT_EQ(s.rows[0].event, QString(50, QLatin1Char('x')));
    EXPECT_EQ(s.rows[1].checklist, QString(50, QLatin1Char('x')));
}

TEST(SchedulingSeries, EmptyNamesAreWrittenAsTheyAre) {
    const OccurrenceSeries s = BuildOccurrenceSeries(entryNamed(QString(), QString()));
    ASSERT_EQ(s.rows.size(), 2);
    EXPECT_TRUE(s.rows[0].event.isEmpty());
    EXPECT_TRUE(s.rows[0].checklist.isEmpty());
}

// The text has 49 + 2 = 51 units. A cut at 50 would keep half of the pair, so the whole character
// goes and 49 remain; at 51 everything fits.
TEST(SchedulingSeries, CutKeepsSurrogatePairsWhole) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x94\xA5"); // two UTF-16 units
    const QString text = QString(49, QLatin1Char('a')) + emoji;
    EXPECT_EQ(cutToSize(text, 50), QString(49, QLatin1Char('a')));
    EXPECT_EQ(cutToSize(text, 51), text);
}

// Day is no interval that the adjustment knows, so the date comes back unchanged instead of moving
// to the start of a period.
TEST(SchedulingSeries, UnknownIntervalLeavesTheDate) {
    EXPECT_EQ(adjustFirstDate(QDate(2005, 3, 2), QStringLiteral("Day"), timetypes::Day),
              QDate(2005, 3, 2));
}

} // namespace
