// The rules of the occurrence panel over a real Schedule, without the window.
#include "schedulefixture.h"
#include "scheduling/occurrences.h"
#include "scheduling/scheduletable.h"

using namespace korvex;
using namespace korvex::scheduling;
using store::Table;

namespace {

const QDate April(2006, 4, 1);
const QDate June(2006, 6, 1);

class SchedulingOccurrences : public test::ScheduleFixture {
protected:
    // Leaves the table on the April row, where the tests start. Both rows have a duration and a
    // time type, so each is complete enough for saveOccurrence until a test blanks a field.
    void SetUp() override {
        ScheduleFixture::SetUp();
        addRow("Pumps", April, 1, "Month");
        addRow("Pumps", June, 1, "Month");
        ASSERT_TRUE(openOccurrence(table, "Pumps", April));
    }
    // Another handle's view of the stored rows of Pumps.
    QList<QDate> storedPumps() {
        // A separate handle sees posted rows and not the pending edit or insert of the fixture's
        // table, so this tells stored from merely typed. Dates come in index order, April before
        // June.
        Table other;
        scheduling::openSchedule(other, folder.path());
        QList<QDate> dates;
        for (other.first(); !other.eof(); other.next())
            if (other.text(fields::Event) == "Pumps")
                dates.append(other.date(fields::StartDate));
        return dates;
    }
};

// A new repetition stops being abandoned as soon as any field besides Event holds something.
struct FieldValue {
    // One field to fill in on an otherwise empty repetition, with a value for it.
    const char* field;
    QVariant value;
};
class AbandonedRepetition : public SchedulingOccurrences,
                            public ::testing::WithParamInterface<FieldValue> {};

// The third record is the repetition, stored by leaveOccurrence even though most of its fields are
// empty. Leaving is more lenient than saveOccurrence, which demands a start date, duration and
// time type.
TEST_P(AbandonedRepetition, AnyFieldBesidesTheEventKeepsIt) {
    beginRepetition(table);
    // True although Event is already filled in: beginRepetition copies that itself, so it does not
    // count as the user's input.
    EXPECT_TRUE(isAbandonedRepetition(table));
    table.setValue(GetParam().field, GetParam().value);
    EXPECT_FALSE(isAbandonedRepetition(table));
    leaveOccurrence(table);
    EXPECT_EQ(table.recordCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Fields, AbandonedRepetition,
                         ::testing::Values(FieldValue{"Checklist", "Fans"},
                                           FieldValue{"Start date", QDate(2006, 9, 1)},
                                           FieldValue{"Duration", 2},
                                           FieldValue{"Time type", "Week"},
                                           FieldValue{"Finished", QDate(2006, 3, 1)}));

TEST_F(SchedulingOccurrences, ARepetitionLeftWithOnlyItsEventIsDropped) {
    beginRepetition(table);
    // The new row is pending, not stored. It takes the event's name from the row that was current
    // and leaves the checklist empty.
    EXPECT_EQ(table.state(), Table::State::Insert);
    EXPECT_EQ(table.text(fields::Event), "Pumps");
    EXPECT_TRUE(table.isNull(fields::Checklist));
    // A second New drops the first, empty one.
    beginRepetition(table);
    leaveOccurrence(table);
    EXPECT_EQ(table.state(), Table::State::Browse);
    EXPECT_EQ(storedPumps(), (QList<QDate>{April, June}));
    // Stored rows are never abandoned repetitions.
    EXPECT_FALSE(dropAbandonedRepetition(table));
}

struct Required {
    const char* field;
    QVariant value;
    // Whether the row still has all that saveOccurrence requires once the field holds this value.
    bool complete;
};
class RequiredFields : public SchedulingOccurrences,
                       public ::testing::WithParamInterface<Required> {};

// Starts from the complete April row and overwrites one field. The Checklist change shows what
// becomes of the other typing: stored on success, still pending in the Edit state on refusal.
TEST_P(RequiredFields, SaveRefusesARowWithoutStartDateDurationOrTimeType) {
    table.edit();
    table.setValue(GetParam().field, GetParam().value);
    table.setValue(fields::Checklist, "Changed");
    EXPECT_EQ(saveOccurrence(table),
              GetParam().complete ? SaveResult::Stored : SaveResult::TooFewData);
    // Refused, the row stays as typed.
    EXPECT_EQ(table.state(), GetParam().complete ? Table::State::Browse : Table::State::Edit);
    EXPECT_EQ(table.text(fields::Checklist), "Changed");
}

// Blanks count as no time type, but any other word passes: Dag is accepted although it is no known
// unit. Finished may be empty, as it is for an occurrence still to be done.
INSTANTIATE_TEST_SUITE_P(Fields, RequiredFields,
                         ::testing::Values(Required{"Start date", QVariant(), false},
                                           Required{"Duration", QVariant(), false},
                                           Required{"Time type", QVariant(), false},
                                           Required{"Time type", "   ", false},
                                           Required{"Time type", "Dag", true},
                                           Required{"Finished", QVariant(), true}));

// Deleting never posts first. A new row vanishes even when it has a start date, and a stored row
// goes together with its unsaved edits.
TEST_F(SchedulingOccurrences, DeleteDropsANewRowAndDeletesAStoredOneWithoutItsChanges) {
    beginRepetition(table);
    table.setValue(fields::StartDate, QDate(2006, 9, 1));
    deleteOccurrence(table);
    EXPECT_EQ(storedPumps(), (QList<QDate>{April, June}));

    ASSERT_TRUE(openOccurrence(table, "Pumps", April));
    table.edit();
    table.setValue(fields::Checklist, "Typed");
    deleteOccurrence(table);
    EXPECT_EQ(storedPumps(), (QList<QDate>{June}));
    EXPECT_EQ(table.date(fields::StartDate), June); // the next row is current
    // Takes away June, the last row. The call after it meets an empty table and must return
    // without an error.
    deleteOccurrence(table);
    deleteOccurrence(table); // nothing left: nothing happens
    EXPECT_EQ(table.recordCount(), 0);
}

// The first half posts a real change. The second half enters Edit without setting a value, and
// leaving then merely returns to Browse with the same rows.
TEST_F(SchedulingOccurrences, LeavingStoresAChangedRowAndLeavesAnUnchangedOne) {
    table.edit();
    table.setValue(fields::Finished, QDate(2006, 3, 10));
    leaveOccurrence(table);
    EXPECT_EQ(table.state(), Table::State::Browse);
    ASSERT_TRUE(openOccurrence(table, "Pumps", April));
    EXPECT_EQ(table.date(fields::Finished), QDate(2006, 3, 10));

    table.edit();
    leaveOccurrence(table);
    EXPECT_EQ(table.state(), Table::State::Browse);
    EXPECT_EQ(storedPumps(), (QList<QDate>{April, June}));
}

// Moving to another occurrence must not lose typing: openOccurrence settles the pending row before
// it searches, as the text read back from April shows.
TEST_F(SchedulingOccurrences, OpeningAnotherOccurrenceStoresTheChangedOne) {
    table.edit();
    table.setValue(fields::Checklist, "Fans");
    EXPECT_TRUE(openOccurrence(table, "Pumps", June));
    EXPECT_EQ(table.date(fields::StartDate), June);
    EXPECT_TRUE(openOccurrence(table, "Pumps", April));
    EXPECT_EQ(table.text(fields::Checklist), "Fans");
    // No row of Pumps starts in May, and names match by case, so both searches report false.
    EXPECT_FALSE(openOccurrence(table, "Pumps", QDate(2006, 5, 1)));
    EXPECT_FALSE(openOccurrence(table, "pumps", April));
}

} // namespace
