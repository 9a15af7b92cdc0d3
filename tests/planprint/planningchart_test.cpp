/*
 * Fills ScheduleM the way the print dialog does for all events and checks the chart data walked
 * from it: the line and order of bars, their states on the fixture's day, and the date axis a
 * chart view makes of them. printAndChart prepares, fills and walks in that order, so a test adds
 * its rows to Schedule first. The last test walks the same table twice to see that its order and
 * current row survive.
 */
#include "chart/ganttview.h"
#include "planprint/planningchart.h"
#include "planprintfixture.h"
#include "scheduling/chartbars.h"

using namespace korvex;
using namespace korvex::planprint;
using scheduling::BarState;

namespace {

// Today is 2006-03-15 (the fixture's clock).
class PlanPrintChart : public test::PlanPrintFixture {
protected:
    scheduling::ChartData printAndChart(QDate from, QDate to) {
        prepare();
        printAll(from, to);
        return walkPlanningChart(scheduleM, clock);
    }
};

TEST_F(PlanPrintChart, OneLinePerEvent) {
    addRow(QStringLiteral("Beta"), QDate(2006, 3, 1));
    addRow(QStringLiteral("Alpha"), QDate(2006, 4, 1));
    addRow(QStringLiteral("Alpha"), QDate(2006, 2, 1));
    const scheduling::ChartData data = printAndChart(QDate(2006, 1, 1), QDate(2006, 12, 31));
    EXPECT_EQ(data.lineCount, 2);
    QStringList lines;
    for (const scheduling::ChartBar& bar : data.bars)
        lines << QStringLiteral("%1 %2").arg(bar.label).arg(bar.line);
    EXPECT_EQ(lines, (QStringList{"Alpha 1", "Alpha 1", "Beta 2"}));
}

TEST_F(PlanPrintChart, ColoursByStateOnToday) {
    const QDate today = clock.today();
    // Each row lasts a week, which puts the dates on the edges: the row from 8 March ends today
    // and is not overdue, the one from 7 March ended yesterday and is. The first row ended on 2
    // March, but its finish date decides.
    addRow(QStringLiteral("Finished overdue"), today.addDays(-20), 1, QStringLiteral("Week"),
           today.addDays(-1));
    addRow(QStringLiteral("Ends today"), today.addDays(-7), 1, QStringLiteral("Week"));
    addRow(QStringLiteral("Starts today"), today, 1, QStringLiteral("Week"));
    addRow(QStringLiteral("Overdue"), today.addDays(-8), 1, QStringLiteral("Week"));
    QMap<QString, BarState> states;
    for (const scheduling::ChartBar& bar :
         printAndChart(QDate(2006, 1, 1), QDate(2006, 12, 31)).bars)
        states.insert(bar.label, bar.state);
    EXPECT_EQ(states["Finished overdue"], BarState::Finished);
    EXPECT_EQ(states["Ends today"], BarState::Actualized);
    EXPECT_EQ(states["Starts today"], BarState::Coming);
    EXPECT_EQ(states["Overdue"], BarState::Overdue);
}

TEST_F(PlanPrintChart, AxisSpansTheBarsAndScheduleMIsLeftAsItWas) {
    addRow(QStringLiteral("B"), QDate(2006, 5, 10), 2, QStringLiteral("Month"));
    addRow(QStringLiteral("A"), QDate(2006, 6, 1), 1, QStringLiteral("Year"));
    addRow(QStringLiteral("C"), QDate(2006, 2, 3));
    const scheduling::ChartData data = printAndChart(QDate(2000, 1, 1), QDate(2010, 12, 31));
    // The storage order of ScheduleM is the order of appending; the walk keeps it selected.
    EXPECT_EQ(scheduleM.indexName(), QString());
    // Standing on the second row, the test would notice a walk that left the table on the first
    // row or past the end.
    scheduleM.first();
    scheduleM.next();
    const QString current = scheduleM.text(scheduling::fields::Event);
    walkPlanningChart(scheduleM, clock);
    EXPECT_EQ(scheduleM.indexName(), QString());
    EXPECT_EQ(scheduleM.text(scheduling::fields::Event), current);

    chart::GanttBars bars;
    bars.setBars(scheduling::chartBars(data));
    chart::GanttView view(bars);
    view.setDateAxisAutomatic();
    // C has the earliest start; A has the latest end, 1 June 2006 plus one year. B ends on 10 July
    // 2006 and sets neither edge.
    EXPECT_EQ(view.dateRange(), (chart::AxisRange{chart::dayValue(QDate(2006, 2, 3)),
                                                  chart::dayValue(QDate(2007, 6, 1))}));
}

} // namespace
