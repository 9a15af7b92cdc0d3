/*
 * Checks the rules that decide what is printed, from the dialog's default dates to the rows copied
 * into the working table. The first tests call plain functions on dates. The later ones add
 * occurrences to a Schedule table, call prepare() and then printAll(), which returns the number of
 * rows copied, and read the result from scheduleM. MakeWorkRow reads the current row of either
 * table, so a source row and its copy can be compared directly.
 */
#include "planprint/printoptions.h"
#include "planprint/workrow.h"
#include "planprintfixture.h"

using namespace korvex;
using namespace korvex::planprint;
namespace f = korvex::scheduling::fields;

namespace {

TEST(PlanPrintDialog, DefaultsFollowToday) {
    // From is 90 days before today and To 270 days after: 15 June 2005 gives 17 March 2005 and 12
    // March 2006.
    const PrintDialogDefaults d = printDialogDefaults(QDate(2005, 6, 15));
    EXPECT_EQ(d.from, QDate(2005, 3, 17));
    EXPECT_EQ(d.to, QDate(2006, 3, 12));
    EXPECT_EQ(d.range, PrintRange::AllEvents);
    EXPECT_EQ(d.output, PrintOutput::List);
}

struct RangeCase {
    const char* name;
    QDate start;
    QDate from;
    QDate to;
    bool in;
};

class PlanPrintRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(PlanPrintRange, WholeDaysBothEndsIncluded) {
    const RangeCase& c = GetParam();
    EXPECT_EQ(IsInPrintRange(c.start, c.from, c.to), c.in);
}

const QDate March1(2005, 3, 1);
const QDate March31(2005, 3, 31);

// The first four cases stand on the two ends and one day beyond each. A null start is never in
// range. In the last case 15 March lies between the two dates, but they are reversed and are not
// swapped.
INSTANTIATE_TEST_SUITE_P(
    PlanPrint, PlanPrintRange,
    ::testing::Values(RangeCase{"FirstDay", March1, March1, March31, true},
                      RangeCase{"LastDay", March31, March1, March31, true},
                      RangeCase{"DayBefore", QDate(2005, 2, 28), March1, March31, false},
                      RangeCase{"DayAfter", QDate(2005, 4, 1), March1, March31, false},
                      RangeCase{"NoStartDate", QDate(), March1, March31, false},
                      RangeCase{"FromLaterThanTo", QDate(2005, 3, 15), March31, March1, false}),
    [](const ::testing::TestParamInfo<RangeCase>& p) { return std::string(p.param.name); });

class PlanPrintFill : public test::PlanPrintFixture {};

TEST_F(PlanPrintFill, OnlyTheStartCounts) {
    // A runs into March and C runs on into 2006, but the end of an occurrence plays no part: A is
    // left out and C is copied.
    addRow(QStringLiteral("A"), QDate(2005, 2, 28), 1, QStringLiteral("Month")); // ends in March
    addRow(QStringLiteral("B"), March1);
    addRow(QStringLiteral("C"), March31, 1, QStringLiteral("Year"));
    addRow(QStringLiteral("D"), QDate(2005, 4, 1));
    prepare();
    EXPECT_EQ(printAll(March1, March31), 2);
    EXPECT_EQ(workRows(), (QStringList{"B 2005-03-01", "C 2005-03-31"}));
}

TEST_F(PlanPrintFill, FromLaterThanToCopiesNothing) {
    addRow(QStringLiteral("A"), QDate(2005, 3, 15));
    prepare();
    EXPECT_EQ(printAll(March31, March1), 0);
    EXPECT_TRUE(workRows().isEmpty());
}

TEST_F(PlanPrintFill, WorkingRowCopiesTheFieldsAndComputesTheEnd) {
    addRow(QStringLiteral("Pumps"), QDate(2005, 3, 7), 2, QStringLiteral("Week"));
    addRow(QStringLiteral("Valves"), QDate(2005, 3, 8), 1, QStringLiteral("Day"),
           QDate(2005, 3, 10));
    // Checklist and Postponed are set on the first row, Pumps, after it was added. MakeWorkRow
    // reads the current row, hence the return to the first one below.
    table.first();
    table.edit();
    table.setValue(f::Checklist, QStringLiteral("Pump house"));
    table.setValue(f::Postponed, 3);
    table.post();
    table.first();
    const WorkRow pumps = MakeWorkRow(table, clock.today());
    // The end is computed from start and interval: 7 March plus 2 weeks is 21 March. The 3 in
    // Postponed does not move it, and the missing finish date is a null QDate.
    EXPECT_EQ(pumps,
              (WorkRow{QDate(2005, 3, 7), QDate(2005, 3, 21), QStringLiteral("Pumps"),
                       QStringLiteral("Pump house"), 2, QStringLiteral("Week"), 3, QDate()}));

    prepare();
    printAll(March1, March31);
    // Event order puts Pumps before Valves, so first() and next() reach known rows.
    scheduleM.setIndexName(store::tables::EventStart);
    scheduleM.first();
    EXPECT_EQ(MakeWorkRow(scheduleM, clock.today()), pumps);
    EXPECT_EQ(scheduleM.date(f::EndDate), QDate(2005, 3, 21));
    // A missing finish date must be stored as null, not as some date.
    EXPECT_TRUE(scheduleM.isNull(f::Finished));
    scheduleM.next();
    EXPECT_EQ(scheduleM.date(f::Finished), QDate(2005, 3, 10));
}

} // namespace
