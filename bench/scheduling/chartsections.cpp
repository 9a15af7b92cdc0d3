/*
 * Times the chart's work in two sections, reading the Schedule into bars and painting them, and
 * hands both to the program as a list. Each section opens the table itself from the shared folder,
 * which must already be filled. The reading section sets the chart's walk beside a plain store
 * walk and a raw SQLite walk, while the painting section prepares its bars untimed and draws into
 * an image.
 */
#include "benchdata.h"

#include "chart/ganttpainter.h"
#include "chart/ganttview.h"
#include "scheduling/chartbars.h"
#include "scheduling/chartwalk.h"
#include "scheduling/schedulefields.h"
#include "scheduling/scheduletable.h"
#include "store/catalogue.h"
#include "store/table.h"

#include <QImage>
#include <QPainter>
#include <cstdio>

namespace korvex::bench {

namespace {

constexpr int Runs = 5;
constexpr int PaintRuns = 20;

void openSchedule(store::Table& table, const QString& folder) {
    scheduling::openSchedule(table, folder);
}

// The chart walk against a bare walk over the same rows and fields, same handle kind.
void chartWalk(const ScheduleData& data) {
    namespace f = scheduling::fields;
    store::Table table;
    openSchedule(table, data.folder);
    // Collects something from each value read, so the reads have a use and can't be dropped.
    qint64 sink = 0;
    const double bare = bestOf(Runs, [&] {
        for (table.first(); !table.eof(); table.next()) {
            sink += table.text(f::Event).size() + table.date(f::StartDate).day() +
                    table.integer(f::Duration) + table.text(f::TimeType).size() +
                    table.date(f::Finished).day();
        }
    });
    scheduling::ChartData chartData;
    // The result of the last run is kept, as the bars timing and the counts printed below need it.
    const double walk = bestOf(Runs, [&] { chartData = scheduling::walkChart(table, data.clock); });
    chart::GanttBars ganttBars;
    // Covers the conversion by chartBars() as well as setBars().
    const double bars = bestOf(Runs, [&] { ganttBars.setBars(scheduling::chartBars(chartData)); });
    qint64 rows = 0;
    const double raw = bestOf(Runs, [&] { sink += rawChartWalk(data.folder, &rows); });
    report(QStringLiteral("bare store walk of %1 rows").arg(table.recordCount()), bare);
    report(QStringLiteral("raw SQLite walk of %1 rows, same fields and order").arg(rows), raw);
    report(QStringLiteral("chart walk (walkChart), %1 bars on %2 lines")
               .arg(chartData.bars.size())
               .arg(chartData.lineCount),
           walk);
    // 30 ms against 20 ms prints 1.50; below 1 the chart's walk is the faster one.
    std::printf("  %-58s %9.2f\n", "chart walk / bare walk", walk / bare);
    std::printf("  %-58s %9.2f\n", "chart walk / raw SQLite walk", walk / raw);
    report(QStringLiteral("chart takes the bars (colours, order, index)"), bars);
    // Gives sink a visible use; at most it prints an empty line.
    if (sink == 42)
        std::puts("");
}

// One paint of the whole chart at full-HD, default range and everything in view.
void chartPaint(const ScheduleData& data) {
    store::Table table;
    openSchedule(table, data.folder);
    chart::GanttBars bars;
    bars.setBars(scheduling::chartBars(scheduling::walkChart(table, data.clock)));
    chart::GanttView view(bars);
    chart::GanttPainter chartPainter; // kept between paints, as the chart widget keeps it
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    // Takes the view by reference, so each change of range or zoom below shows in the next timing.
    // Starting and ending the QPainter is part of each measured paint.
    auto paint = [&] {
        QPainter painter(&image);
        chartPainter.paint(painter, image.rect(), view);
    };
    const QDate today = data.clock.today();
    view.setDateRange(today.addDays(-90), today.addDays(270));
    report(QStringLiteral("paint 1920x1080, default range (today -90 .. +270)"),
           bestOf(PaintRuns, paint));
    // Replaces the range set above. The two zooms that follow start from this state, so the order
    // of the three timings matters.
    view.setDateAxisAutomatic();
    report(QStringLiteral("paint 1920x1080, whole range in view"), bestOf(PaintRuns, paint));
    view.zoomIn();
    view.zoomIn();
    report(QStringLiteral("paint 1920x1080, zoomed in twice"), bestOf(PaintRuns, paint));
}

} // namespace

// The program's argument is matched against these names: "chart" runs both, "paint" only the
// second.
std::vector<Section> chartSections() {
    return {{"chart walk", chartWalk}, {"chart paint", chartPaint}};
}

} // namespace korvex::bench
