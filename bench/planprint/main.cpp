// Timings of a print of all events over the whole range on a Schedule of 1,000 events x 50
// occurrences: filling ScheduleM against a bare walk of the same rows and fields, the planning
// list's pages, and the planning chart's bars. Every run is printed, then the median of the
// runs.
#include "benchdata.h"

#include "chart/ganttmodel.h"
#include "planprint/planningchart.h"
#include "planprint/planninglist.h"
#include "planprint/workrow.h"
#include "planprint/worktable.h"
#include "report/generator.h"
#include "scheduling/chartbars.h"
#include "scheduling/schedulefields.h"
#include "scheduling/scheduletable.h"
#include "store/catalogue.h"
#include "store/table.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace korvex;

namespace {

constexpr int Runs = 5;

// Times Runs calls of work, each after an untimed call of setup; prints every run and the
// median, and returns the median in milliseconds.
double medianOf(const char* what, const std::function<void()>& setup,
                const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < Runs; ++i) {
        setup();
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("  %-46s", what);
    for (double m : ms)
        std::printf(" %8.2f", m);
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("   median %8.2f ms\n", median);
    std::fflush(stdout);
    return median;
}

} // namespace

int main(int argc, char** argv) {
    // The list's text is measured with real fonts, on a screen of Qt's own.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    bench::ScheduleData data;
    data.folder = dir.path();
    std::printf("Filling Schedule with %d x %d occurrences...\n", data.events, data.occurrences);
    bench::fillSchedule(data);
    store::createTableIfMissing(data.folder, store::tables::ScheduleTemp,
                                store::layouts::scheduleTemp());

    store::Table schedule;
    scheduling::openSchedule(schedule, data.folder);
    store::Table scheduleM;
    const QDate from(1900, 1, 1), to(2999, 12, 31);
    const QDate today = data.clock.today();
    const auto nothing = [] {};
    // What a print command does before its OK fills: a fresh handle, prepared and emptied.
    const auto newPrint = [&] {
        planprint::PrepareWorkTable(data.folder, scheduleM);
        planprint::ClearWorkTable(scheduleM);
    };

    std::printf("A print of all events, %d rows in range (%d runs each)\n", schedule.recordCount(),
                Runs);
    namespace f = scheduling::fields;
    qint64 sink = 0;
    const double bare = medianOf("bare store walk of the same rows and fields", nothing, [&] {
        for (schedule.first(); !schedule.eof(); schedule.next())
            sink += schedule.date(f::StartDate).day() + schedule.text(f::TimeType).size() +
                    schedule.integer(f::Duration) + schedule.text(f::Event).size() +
                    schedule.text(f::Checklist).size() + schedule.integer(f::Postponed) +
                    schedule.date(f::Finished).day();
    });
    int filled = 0;
    const double fill = medianOf("fill ScheduleM (FillAllEvents)", newPrint, [&] {
        filled = planprint::FillAllEvents(schedule, scheduleM, from, to, data.clock);
    });
    std::printf("  %-46s %8.2f   (%d rows)\n", "fill / bare walk (budget 3.00)", fill / bare,
                filled);

    // Where the fill's time goes: the same rows made beforehand, only appended.
    QList<planprint::WorkRow> rows;
    for (schedule.first(); !schedule.eof(); schedule.next())
        rows << planprint::MakeWorkRow(schedule, today);
    medianOf(
        "of which appending (appendWorkRow, one lock)",
        [&] {
            newPrint();
            scheduleM.open();
        },
        [&] {
            scheduleM.lockTable();
            for (const planprint::WorkRow& row : rows)
                planprint::appendWorkRow(scheduleM, row);
            scheduleM.unlockTable();
        });
    medianOf(
        "empty a filled ScheduleM (ClearWorkTable)",
        [&] {
            newPrint();
            planprint::FillAllEvents(schedule, scheduleM, from, to, data.clock);
            scheduleM.close();
        },
        [&] { planprint::ClearWorkTable(scheduleM); });

    newPrint();
    planprint::FillAllEvents(schedule, scheduleM, from, to, data.clock);
    report::Report list = planprint::planningListReport(
        scheduleM, {QStringLiteral("Acme Inspections Ltd"), data.folder, today});
    const report::Parameters parameters =
        planprint::planningListParameters({planprint::PrintRange::AllEvents, from, to});
    int pages = 0;
    medianOf("planning list pages (ReportGenerator)", nothing, [&] {
        report::ReportGenerator generator(list, parameters);
        generator.runToEnd();
        pages = generator.pageCount();
    });
    std::printf("  %d rows on %d pages\n", scheduleM.recordCount(), pages);

    scheduling::ChartData chartData;
    medianOf("planning chart bars (walkPlanningChart)", nothing,
             [&] { chartData = planprint::walkPlanningChart(scheduleM, data.clock); });
    chart::GanttModel model;
    medianOf("chart model takes them, date axis automatic", nothing, [&] {
        model.setBars(scheduling::chartBars(chartData));
        model.setDateAxisAutomatic();
    });
    std::printf("  %d bars on %d lines\n", int(chartData.bars.size()), chartData.lineCount);
    if (sink == 42)
        std::puts("");
    return 0;
}
