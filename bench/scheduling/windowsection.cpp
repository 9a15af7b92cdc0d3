/*
 * Times the construction of the scheduling window over benchmark data. The table entry pairs a
 * title with openWindow, which runs the window against test doubles through bestOf, then prints
 * the time, a budget line and the first dialog message if one was shown.
 */
#include "benchdata.h"

#include "chart/ganttchartwidget.h"
#include "doubles.h"
#include "platform/appvalues.h"
#include "scheduling/tfmschemal.h"

#include <cstdio>

namespace korvex::bench {

namespace {

// Opening the scheduling window until its chart is built (table opened, all bars walked).
void openWindow(const ScheduleData& data) {
    platform::AppValues values;
    values.folders.databases = data.folder;
    values.workAreaHeight = 738;
    test::Doubles doubles;
    doubles.clock = data.clock;
    int bars = 0;
    const double ms = bestOf(3, [&] {
        // The window is local to the lambda, so it is destroyed before the lambda returns; bars
        // carries the count out for the report.
        scheduling::TfmSchemal window(doubles.services(), values, nullptr);
        bars = window.chart()->bars().barCount();
    });
    report(
        QStringLiteral("opening the scheduling window until the chart is built, %1 bars").arg(bars),
        ms);
    std::printf("  %-58s %9.2f\n", "budget (ms)", 500.0);
    if (!doubles.dialogs.shown.isEmpty())
        std::printf("  unexpected message: %s\n", qPrintable(doubles.dialogs.shown.first().text));
}

} // namespace

std::vector<Section> windowSections() {
    return {{"scheduling window", openWindow}};
}

} // namespace korvex::bench
