#include "benchdata.h"

#include "app/appvalues.h"
#include "chart/ganttchartwidget.h"
#include "platform/recordinghelp.h"
#include "platform/scripteddialogs.h"
#include "scheduling/tfmschemal.h"

#include <cstdio>

namespace korvex::bench {

namespace {

// Opening the scheduling window until its chart is built (table opened, all bars walked).
void openWindow(const ScheduleData& data) {
    app::appValues().folders.databases = data.folder;
    app::appValues().workAreaHeight = 738;
    platform::ScriptedDialogs dialogs;
    platform::RecordingHelp help;
    platform::FixedClock clock = data.clock;
    platform::Services services{&dialogs, &clock, &help, nullptr};
    int bars = 0;
    const double ms = bestOf(3, [&] {
        scheduling::TfmSchemal window(services, nullptr);
        bars = window.chart()->model().barCount();
    });
    report(
        QStringLiteral("opening the scheduling window until the chart is built, %1 bars").arg(bars),
        ms);
    std::printf("  %-58s %9.2f\n", "budget (ms)", 500.0);
    if (!dialogs.shown.isEmpty())
        std::printf("  unexpected message: %s\n", qPrintable(dialogs.shown.first().text));
}

} // namespace

std::vector<Section> windowSections() {
    return {{"scheduling window", openWindow}};
}

} // namespace korvex::bench
