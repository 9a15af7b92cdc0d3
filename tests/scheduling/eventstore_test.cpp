/*
 * Exercises saving, looking up and deleting whole event series in a real Schedule table. saveEvent
 * expands an entry into one stored row per occurrence, eventNameExists looks for a name, and
 * deleteEvent removes the rows of one name and returns their count. Names are compared exactly,
 * case included. Several tests open a second handle on the same folder, because rows have to pass
 * between handles that are open at the same time.
 */
#include "schedulefixture.h"
#include "scheduling/eventstore.h"
#include "scheduling/scheduletable.h"
#include "scheduling/timetypes.h"

using namespace korvex;
using namespace korvex::scheduling;

namespace {

class SchedulingEventStore : public test::ScheduleFixture {
protected:
    // A series whose first date needs adjusting: with a monthly interval, 20 November 2005 moves
    // on to 1 December. Steps of five months then give 1 December, 1 May and 1 October.
    static EventEntry monthly(const QString& name) {
        EventEntry e;
        e.event = name;
        e.checklist = QStringLiteral("Fire protection1 yr");
        e.firstDate = QDate(2005, 11, 20);
        e.intervalType = timetypes::Month;
        e.intervalQuantity = 5;
        e.durationType = timetypes::Week;
        e.durationQuantity = 2;
        e.repetitions = 3;
        return e;
    }
};

TEST_F(SchedulingEventStore, SaveWritesOneRowPerOccurrence) {
    const OccurrenceSeries s = saveEvent(table, monthly(QStringLiteral("Pumps")));
    EXPECT_EQ(s.firstDate, QDate(2005, 12, 1));
    ASSERT_EQ(table.recordCount(), 3);
    QList<QDate> dates;
    for (table.first(); !table.eof(); table.next()) {
        dates.append(table.date(fields::StartDate));
        EXPECT_EQ(table.text(fields::Event), "Pumps");
        EXPECT_EQ(table.text(fields::Checklist), "Fire protection1 yr");
        // Quantity and unit are stored as entered; two weeks are not converted to 14 days.
        EXPECT_EQ(table.integer(fields::Duration), 2);
        EXPECT_EQ(table.text(fields::TimeType), "Week");
        EXPECT_TRUE(table.isNull(fields::Finished));
        EXPECT_TRUE(table.isNull(fields::Postponed));
    }
    EXPECT_EQ(dates, (QList<QDate>{QDate(2005, 12, 1), QDate(2006, 5, 1), QDate(2006, 10, 1)}));
}

// saveEvent does not look for an existing series of that name, so 3 + 3 rows result. A caller that
// wants unique names has to ask eventNameExists first.
TEST_F(SchedulingEventStore, SavingTwiceWritesTheSeriesAgain) {
    saveEvent(table, monthly(QStringLiteral("Pumps")));
    saveEvent(table, monthly(QStringLiteral("Pumps")));
    EXPECT_EQ(table.recordCount(), 6);
}

TEST_F(SchedulingEventStore, SaveIsSeenByAnotherHandle) {
    saveEvent(table, monthly(QStringLiteral("Pumps")));
    store::Table other;
    scheduling::openSchedule(other, folder.path());
    EXPECT_EQ(other.recordCount(), 3);
}

TEST_F(SchedulingEventStore, DuplicateCheckMatchesExactlyAndMakesTheRowCurrent) {
    addRow(QStringLiteral("Alpha"), QDate(2006, 1, 1));
    addRow(QStringLiteral("Pumps"), QDate(2006, 2, 1));
    addRow(QStringLiteral("Zeta"), QDate(2006, 3, 1));
    // Starts on Alpha, so finding Pumps current afterwards shows that the check itself moved the
    // table. Callers lose their position when the name is found.
    table.first();
    EXPECT_TRUE(eventNameExists(table, QStringLiteral("Pumps")));
    EXPECT_EQ(table.text(fields::Event), "Pumps");
    EXPECT_FALSE(eventNameExists(table, QStringLiteral("pumps")));
    EXPECT_FALSE(eventNameExists(table, QStringLiteral("Pump")));
}

TEST_F(SchedulingEventStore, DeleteRemovesOnlyExactNameAlsoWhenApart) {
    table.setIndexName(QString()); // storage order: the rows of A stand apart
    addRow(QStringLiteral("A"), QDate(2006, 1, 1));
    addRow(QStringLiteral("B"), QDate(2006, 1, 2));
    addRow(QStringLiteral("A"), QDate(2006, 1, 3));
    addRow(QStringLiteral("a"), QDate(2006, 1, 4));
    addRow(QStringLiteral("A"), QDate(2006, 1, 5));
    // A's rows are the first, third and fifth of five. A delete that stopped at the first other
    // name would return 1 instead of 3.
    EXPECT_EQ(deleteEvent(table, QStringLiteral("A")), 3);
    // The index name is still empty, so the survivors come in storage order. The lower-case a is a
    // different event.
    EXPECT_EQ(eventsInOrder(), (QStringList{"B", "a"}));
}

// The table was opened before the other handle stored its row, so deleteEvent must reach rows
// newer than its own last read.
TEST_F(SchedulingEventStore, DeleteReachesRowsAnotherHandleStoredMeanwhile) {
    addRow(QStringLiteral("A"), QDate(2006, 1, 1));
    {
        store::Table other;
        scheduling::openSchedule(other, folder.path());
        other.append();
        other.setValue(fields::Event, QStringLiteral("A"));
        other.setValue(fields::StartDate, QDate(2006, 2, 1));
        other.post();
    }
    EXPECT_EQ(deleteEvent(table, QStringLiteral("A")), 2);
    EXPECT_EQ(table.recordCount(), 0);
}

TEST_F(SchedulingEventStore, DeleteOfUnknownNameChangesNothing) {
    addRow(QStringLiteral("A"), QDate(2006, 1, 1));
    EXPECT_EQ(deleteEvent(table, QStringLiteral("X")), 0);
    EXPECT_EQ(table.recordCount(), 1);
}

} // namespace

namespace {

TEST_F(SchedulingEventStore, SeriesLeavingTheCalendarStoresNothing) {
    addRow(QStringLiteral("Kept"), QDate(2006, 1, 1));
    EventEntry e = monthly(QStringLiteral("Far"));
    e.intervalType = timetypes::Year;
    e.intervalQuantity = 99;
    // 81 steps of 99 years are 8019 years, which takes a 2005 start past 9999. The 81 rows before
    // that would fit, yet none may be stored.
    e.repetitions = 99; // the 82nd row lies after the year 9999
    EXPECT_THROW(saveEvent(table, e), store::DbError);
    // After the failure the table must still be usable: open, on its EventStart index, and holding
    // the one earlier row.
    EXPECT_TRUE(table.isOpen());
    EXPECT_EQ(table.indexName(), store::tables::EventStart);
    EXPECT_EQ(eventsInOrder(), (QStringList{"Kept"}));
}

} // namespace
