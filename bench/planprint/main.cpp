// Timings of a print of all events over the whole range on a Schedule of 1,000 events x 50
// occurrences: filling ScheduleM against a bare walk of the same rows and fields and, run for
// run, against a raw SQLite read of the same rows inserted into an in-memory table with the same
// index; the planning list's pages, and from OK to the last page painted against the same pages
// laid out and painted by hand on a QPdfWriter; the planning chart's bars. Every run is printed,
// then the median of the runs.
#include "benchdata.h"
#include "listreference.h"
#include "rawsqlite.h"

#include "chart/ganttview.h"
#include "planprint/planningchart.h"
#include "planprint/planninglist.h"
#include "planprint/workrow.h"
#include "planprint/worktable.h"
#include "report/generator.h"
#include "report/pagepainter.h"
#include "scheduling/chartbars.h"
#include "scheduling/schedulefields.h"
#include "scheduling/scheduletable.h"
#include "scheduling/timetypes.h"
#include "store/catalogue.h"
#include "store/table.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>
#include <sys/resource.h>
#include <vector>

using namespace korvex;
using korvex::bench::bindDate;
using korvex::bench::bindText;
using korvex::bench::isoDate;
using korvex::bench::text;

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

// The fill done by hand: an in-memory table of ScheduleM's columns and index, made untimed;
// then, timed, every Schedule row in EventStart order read raw, its end date reckoned and the
// row inserted, in one transaction.
struct RawFill {
    sqlite3* source = nullptr;
    sqlite3* memory = nullptr;

    void prepare(const QString& folder) {
        close();
        sqlite3_open_v2(QFile::encodeName(folder + QStringLiteral("/Schedule.DAT")).constData(),
                        &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_open(":memory:", &memory);
        sqlite3_exec(memory,
                     "CREATE TABLE rows(\"Start date\" TEXT,\"End date\" TEXT,\"Event\" TEXT,"
                     "\"Checklist\" TEXT,\"Duration\" INTEGER,\"Time type\" TEXT,"
                     "\"Postponed\" INTEGER,\"Finished\" TEXT);"
                     "CREATE INDEX EventStart ON rows(\"Event\",\"Start date\")",
                     nullptr, nullptr, nullptr);
    }
    int run(QDate today) {
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(source,
                           "SELECT \"Start date\",\"Time type\",\"Duration\",\"Event\","
                           "\"Checklist\",\"Postponed\",\"Finished\" FROM korvex_rows "
                           "ORDER BY \"Event\",\"Start date\"",
                           -1, &read, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(memory, "INSERT INTO rows VALUES(?,?,?,?,?,?,?,?)", -1, &insert,
                           nullptr);
        sqlite3_exec(memory, "BEGIN", nullptr, nullptr, nullptr);
        int n = 0;
        while (sqlite3_step(read) == SQLITE_ROW) {
            const QDate start = isoDate(read, 0);
            const QString timeType = text(read, 1);
            const int duration = sqlite3_column_int(read, 2);
            bindDate(insert, 1, start);
            bindDate(insert, 2, scheduling::CalcEndDate(timeType, duration, start, today));
            bindText(insert, 3, text(read, 3));
            bindText(insert, 4, text(read, 4));
            sqlite3_bind_int(insert, 5, duration);
            bindText(insert, 6, timeType);
            sqlite3_bind_int(insert, 7, sqlite3_column_int(read, 5));
            bindDate(insert, 8, isoDate(read, 6));
            sqlite3_step(insert);
            sqlite3_reset(insert);
            ++n;
        }
        sqlite3_exec(memory, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(insert);
        sqlite3_finalize(read);
        return n;
    }
    void close() {
        sqlite3_close(source);
        sqlite3_close(memory);
        source = memory = nullptr;
    }
    ~RawFill() { close(); }
};

// CPU time of this process in ms.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double medianValue(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double msOf(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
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
        planprint::prepareWorkTable(data.folder, scheduleM);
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
    const double fill = medianOf("fill ScheduleM (fillAllEvents)", newPrint, [&] {
        filled = planprint::fillAllEvents(schedule, scheduleM, from, to, data.clock);
    });
    std::printf("  %-46s %8.2f   (%d rows)\n", "fill / bare walk (budget 3.00)", fill / bare,
                filled);

    // The fill against the raw copy, run for run.
    RawFill raw;
    std::vector<double> ratios;
    for (int r = 1; r <= Runs; ++r) {
        newPrint();
        const double ours = msOf(
            [&] { filled = planprint::fillAllEvents(schedule, scheduleM, from, to, data.clock); });
        raw.prepare(data.folder);
        int copied = 0;
        const double copy = msOf([&] { copied = raw.run(today); });
        raw.close();
        if (copied != filled)
            std::printf("  warning: the raw copy took %d rows, the fill %d\n", copied, filled);
        ratios.push_back(ours / copy);
        std::printf("  run %d: fillAllEvents %.2f ms, raw read and insert %.2f ms, ratio %.2f\n", r,
                    ours, copy, ours / copy);
    }
    std::printf("  %-46s %8.2f\n", "median fill / raw copy (budget 1.00)", medianValue(ratios));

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
            planprint::fillAllEvents(schedule, scheduleM, from, to, data.clock);
            scheduleM.close();
        },
        [&] { planprint::ClearWorkTable(scheduleM); });

    newPrint();
    planprint::fillAllEvents(schedule, scheduleM, from, to, data.clock);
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

    // From OK in the print dialog to the last page, painted: the fill, the list's pages and
    // their painting onto a PDF writer, against the same pages done by hand, run for run.
    const QString company = QStringLiteral("Acme Inspections Ltd");
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    std::vector<double> oursMs, directMs, listRatios;
    int ourPages = 0, directPages = 0;
    for (int r = 1; r <= Runs; ++r) {
        newPrint();
        double start = cpuMs();
        planprint::fillAllEvents(schedule, scheduleM, from, to, data.clock);
        const report::Report listReport =
            planprint::planningListReport(scheduleM, {company, data.folder, today});
        report::ReportGenerator generator(listReport, parameters);
        generator.runToEnd();
        {
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QPageSize::A4));
            report::DevicePrinter printer(writer);
            printer.begin();
            for (const report::Page& page : generator.pages())
                printer.add(page);
            printer.end();
        }
        oursMs.push_back(cpuMs() - start);
        ourPages = generator.pageCount();
        start = cpuMs();
        directPages = bench::directPlanningList(data.folder, company, from, to, today, pdf);
        directMs.push_back(cpuMs() - start);
        listRatios.push_back(oursMs.back() / directMs.back());
        std::printf(
            "  run %d, CPU: planning list %.0f ms (%d pages), by hand on QPdfWriter %.0f ms "
            "(%d pages), ratio %.2f\n",
            r, oursMs.back(), ourPages, directMs.back(), directPages, listRatios.back());
        std::fflush(stdout);
    }
    if (ourPages != directPages)
        std::printf("  warning: by hand %d pages, the planning list %d\n", directPages, ourPages);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("  %-46s %8.2f   (planning list %.0f ms, by hand %.0f ms; peak RSS of the "
                "process %.1f MB)\n",
                "median list / by hand (budget 1.30)", medianValue(listRatios), medianValue(oursMs),
                medianValue(directMs), double(usage.ru_maxrss) / 1024);

    scheduling::ChartData chartData;
    medianOf("planning chart bars (walkPlanningChart)", nothing,
             [&] { chartData = planprint::walkPlanningChart(scheduleM, data.clock); });
    chart::GanttBars bars;
    chart::GanttView view(bars);
    medianOf("chart takes them, date axis automatic", nothing, [&] {
        bars.setBars(scheduling::chartBars(chartData));
        view.setDateAxisAutomatic();
    });
    std::printf("  %d bars on %d lines\n", int(chartData.bars.size()), chartData.lineCount);
    if (sink == 42)
        std::puts("");
    return 0;
}
