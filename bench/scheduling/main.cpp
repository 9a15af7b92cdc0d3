// Timings of the scheduling subsystem on a Schedule table of 1,000 events x 50 occurrences.
// Each section is a function given the shared data; add a section by adding it to the list
// below. An argument runs only the sections whose name contains it.
#include "benchdata.h"

#include <QTemporaryDir>
#include <cstdio>

#ifdef KORVEX_BENCH_WIDGETS
#include <QApplication>
using BenchApplication = QApplication;
#else
#include <QGuiApplication>
using BenchApplication = QGuiApplication;
#endif

using namespace korvex::bench;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef KORVEX_BENCH_WIDGETS
    if (const int rc = runChildMode(argc, argv); rc >= 0)
        return rc;
#endif
    BenchApplication app(argc, argv);
    const QString filter = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    QTemporaryDir dir;
    ScheduleData data;
    data.folder = dir.path();
    std::printf("Filling Schedule with %d x %d occurrences...\n", data.events, data.occurrences);
    report(QStringLiteral("fill"), bestOf(1, [&] { fillSchedule(data); }));

    std::vector<Section> sections = chartSections();
    // Further sections (the scheduling window) are appended here.
#ifdef KORVEX_BENCH_WIDGETS
    for (Section& s : windowSections())
        sections.push_back(std::move(s));
    for (Section& s : startSections())
        sections.push_back(std::move(s));
#endif
    for (const Section& s : sections) {
        if (!filter.isEmpty() && !QString::fromUtf8(s.name).contains(filter))
            continue;
        std::printf("%s\n", s.name);
        s.run(data);
    }
    return 0;
}
