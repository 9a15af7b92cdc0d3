/*
 * Stores a few rows in a real Schedule table and checks what the walk over it makes of them: bars
 * with a line, an end date and a state, plus the number of lines. walkChart gives plain bars that
 * chartBars colours, and walkChartBars gives coloured bars directly; both routes must fill a chart
 * alike. States and open ends are judged against the fixture's fixed clock, 15 March 2006, so the
 * dates chosen here depend on it. The walk also has to settle a pending row before it reads, and
 * put the table's index and current row back afterwards.
 */
#include "schedulefixture.h"
#include "scheduling/chartbars.h"
#include "scheduling/chartwalk.h"
#include "scheduling/timetypes.h"

using namespace korvex;
using namespace korvex::scheduling;

namespace {

class SchedulingChartWalk : public test::ScheduleFixture {};

TEST_F(SchedulingChartWalk, EmptyTableGivesNoLines) {
    const ChartData data = walkChart(table, clock);
    EXPECT_TRUE(data.bars.isEmpty());
    EXPECT_EQ(data.lineCount, 0);
}

// The chart keeps its bars by start, equal starts in walk order: a chart given either list
// holds the same bars in the same order.
TEST_F(SchedulingChartWalk, BarsStraightFromTheWalkAreTheWalksBarsColoured) {
    // The first case adds no sixth row, so its duration and time type go unused. The other two
    // stretch the range of dates with a far start or a far end.
    const struct {
        const char* name;
        QDate start; // of a further row, or none
        int duration;
        QString timeType;
    } cases[] = {{"days near each other", QDate(), 1, timetypes::Day},
                 {"a start far from the rest", QDate(9999, 1, 1), 1, timetypes::Day},
                 {"an end millions of years away", QDate(2006, 1, 1), 2000000000, timetypes::Year}};
    for (const auto& c : cases) {
        // The cases share one table. Without emptying it the second case would find 5 + 6 = 11
        // rows and fail the count below.
        table.emptyTable();
        // Two pairs share a start, which exercises the tie rule. By start, then walk order, the
        // chart holds A 2005-01-01, B 2005-01-01, B 2006-03-10, C 2006-03-10, A 2007-01-01.
        addRow(QStringLiteral("B"), QDate(2005, 1, 1));
        addRow(QStringLiteral("A"), QDate(2007, 1, 1));
        addRow(QStringLiteral("B"), QDate(2006, 3, 10));
        addRow(QStringLiteral("C"), QDate(2006, 3, 10));
        addRow(QStringLiteral("A"), QDate(2005, 1, 1));
        if (c.start.isValid())
            addRow(QStringLiteral("D"), c.start, c.duration, c.timeType);
        chart::GanttBars expected;
        expected.setBars(chartBars(walkChart(table, clock)));
        ASSERT_EQ(expected.barCount(), c.start.isValid() ? 6 : 5) << c.name;
        const QList<chart::Bar> straight = walkChartBars(table, clock);
        chart::GanttBars got;
        got.setBars(straight);
        EXPECT_EQ(got.bars(), expected.bars()) << c.name;
        // Without the far row the direct list must already be in the chart's order. With one,
        // nothing is required of the list's own order, since setBars has arranged both sides
        // before the comparison above.
        if (!c.start.isValid()) {
            EXPECT_EQ(straight, expected.bars()) << c.name;
        }
    }
}

TEST_F(SchedulingChartWalk, OneLinePerEventInIndexOrderWhateverTheDates) {
    addRow(QStringLiteral("B"), QDate(2005, 1, 1));
    addRow(QStringLiteral("A"), QDate(2007, 1, 1));
    addRow(QStringLiteral("B"), QDate(2005, 6, 1));
    addRow(QStringLiteral("A"), QDate(2006, 1, 1));
    const ChartData data = walkChart(table, clock);
    EXPECT_EQ(data.lineCount, 2);
    ASSERT_EQ(data.bars.size(), 4);
    EXPECT_EQ(data.bars[0].label, "A");
    EXPECT_EQ(data.bars[0].start, QDate(2006, 1, 1));
    EXPECT_EQ(data.bars[1].start, QDate(2007, 1, 1));
    for (const ChartBar& bar : data.bars)
        EXPECT_EQ(bar.line, bar.label == "A" ? 1 : 2) << bar.label.toStdString();
}

// The rows sit on the boundaries around today, the 15th. A one-day row starting today is Coming,
// one starting on the 14th ends today and is Actualized, and one starting on the 13th ended
// yesterday and is Overdue.
TEST_F(SchedulingChartWalk, BarsCarryEndDateAndState) {
    addRow(QStringLiteral("Coming"), QDate(2006, 3, 15));
    addRow(QStringLiteral("Actualized"), QDate(2006, 3, 14));
    addRow(QStringLiteral("Overdue"), QDate(2006, 3, 13));
    // Same dates as Coming, so the Finished date alone decides the state.
    addRow(QStringLiteral("Finished"), QDate(2006, 3, 15), 1, QStringLiteral("Day"),
           QDate(2006, 3, 15));
    addRow(QStringLiteral("Months"), QDate(2006, 1, 31), 1, QStringLiteral("Month"));
    addRow(QStringLiteral("Word"), QDate(2006, 1, 1), 1, QStringLiteral("Dag"));
    // Labels are unique here, so keying by label loses no bar and frees the checks from the walk's
    // order.
    QMap<QString, ChartBar> byLabel;
    for (const ChartBar& bar : walkChart(table, clock).bars)
        byLabel.insert(bar.label, bar);
    EXPECT_EQ(byLabel["Coming"].state, BarState::Coming);
    EXPECT_EQ(byLabel["Coming"].end, QDate(2006, 3, 16));
    EXPECT_EQ(byLabel["Actualized"].state, BarState::Actualized);
    EXPECT_EQ(byLabel["Overdue"].state, BarState::Overdue);
    EXPECT_EQ(byLabel["Finished"].state, BarState::Finished);
    // 31 January plus one month has no 31st to land on and is clamped to the last day of February.
    EXPECT_EQ(byLabel["Months"].end, QDate(2006, 2, 28));
    // A time type that is no known unit gives no length to add; the bar then ends today, whatever
    // its start and duration.
    EXPECT_EQ(byLabel["Word"].end, clock.today());
}

TEST_F(SchedulingChartWalk, KeepsIndexAndCurrentRow) {
    addRow(QStringLiteral("B"), QDate(2005, 1, 1));
    addRow(QStringLiteral("A"), QDate(2007, 1, 1));
    addRow(QStringLiteral("C"), QDate(2006, 1, 1));
    // An empty index name means storage order, where A is the second row. The walk itself needs
    // event order, so it has to switch the index and restore both index and position.
    table.setIndexName(QString());
    table.first();
    table.next(); // "A" in storage order
    walkChart(table, clock);
    EXPECT_EQ(table.indexName(), QString());
    EXPECT_EQ(table.text(scheduling::fields::Event), "A");
}

TEST_F(SchedulingChartWalk, StoresAChangedRowFirst) {
    addRow(QStringLiteral("A"), QDate(2006, 3, 1));
    table.first();
    table.edit();
    // Unstored, this row would end on 2 March and count as Overdue. Finished below therefore
    // proves that the walk posted the edit before reading.
    table.setValue(scheduling::fields::Finished, QDate(2006, 3, 2));
    const ChartData data = walkChart(table, clock);
    ASSERT_EQ(data.bars.size(), 1);
    EXPECT_EQ(data.bars[0].state, BarState::Finished);
    EXPECT_EQ(table.state(), store::Table::State::Browse);
    // Read without moving the table first: the posted row must still be the current one.
    EXPECT_EQ(table.date(scheduling::fields::Finished), QDate(2006, 3, 2));
}

TEST_F(SchedulingChartWalk, DropsAnUnchangedNewRow) {
    addRow(QStringLiteral("A"), QDate(2006, 3, 1));
    // Nothing is set after the append, so the walk discards the new row; posting it would leave a
    // blank second record.
    table.append();
    const ChartData data = walkChart(table, clock);
    EXPECT_EQ(data.bars.size(), 1);
    EXPECT_EQ(table.recordCount(), 1);
}

TEST_F(SchedulingChartWalk, RowWithoutStartKeepsItsEventLine) {
    addRow(QStringLiteral("A"), QDate(2006, 3, 1));
    table.append();
    table.setValue(scheduling::fields::Event, QStringLiteral("B")); // a repetition left half done
    table.post();
    addRow(QStringLiteral("C"), QDate(2006, 3, 1));
    const ChartData data = walkChart(table, clock);
    EXPECT_EQ(data.lineCount, 3);
    ASSERT_EQ(data.bars.size(), 2);
    EXPECT_EQ(data.bars[1].label, "C");
    EXPECT_EQ(data.bars[1].line, 3);
}

} // namespace
