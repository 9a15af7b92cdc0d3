// The scheduling window's whole start on a Schedule of 1,000,000 occurrences, each run in a
// process of its own so that its CPU time and peak memory are the process's own, less the same
// start on an empty Schedule, beside a process that walks the same rows and fields with raw
// SQLite and does nothing else.
#include "benchdata.h"

#include "chart/ganttchartwidget.h"
#include "doubles.h"
#include "platform/appvalues.h"
#include "scheduling/tfmschemal.h"

#include <QApplication>
#include <QDate>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace korvex::bench {

namespace {

constexpr int Runs = 5;

// CPU (user and system) and peak resident memory of this process so far, on standard output.
int printUsage(qint64 items) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const double cpu = double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
                       double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
    std::printf("%.1f %ld %lld\n", cpu, u.ru_maxrss, static_cast<long long>(items));
    return 0;
}

int rawWalk(const QString& folder) {
    qint64 rows = 0;
    const qint64 sink = rawChartWalk(folder, &rows);
    return printUsage(sink > 0 ? rows : -rows);
}

// Start to chart shown: the application, the window with its chart built, shown and painted.
int windowStart(int argc, char** argv, const QString& folder) {
    QApplication app(argc, argv);
    platform::AppValues values;
    values.folders.databases = folder;
    values.workAreaHeight = 738;
    test::Doubles doubles;
    doubles.clock = test::FixedClock(QDate(2025, 1, 1));
    scheduling::TfmSchemal window(doubles.services(), values, nullptr);
    window.show();
    window.chart()->repaint();
    QCoreApplication::processEvents();
    if (!doubles.dialogs.shown.isEmpty())
        std::fprintf(stderr, "unexpected message: %s\n",
                     qPrintable(doubles.dialogs.shown.first().text));
    return printUsage(window.chart()->bars().barCount());
}

struct Usage {
    double cpuMs = 0;
    double peakMb = 0;
    qint64 items = 0;
};

Usage runChild(const QString& mode, const QString& folder) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {mode, folder});
    p.waitForFinished(-1);
    const QStringList parts = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char(' '));
    Usage u;
    if (parts.size() == 3) {
        u.cpuMs = parts[0].toDouble();
        u.peakMb = parts[1].toDouble() / 1024;
        u.items = parts[2].trimmed().toLongLong();
    }
    return u;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void startAtAMillion(const ScheduleData&) {
    QTemporaryDir dir;
    ScheduleData big;
    big.folder = dir.path();
    big.events = 1000;
    big.occurrences = 1000;
    report(QStringLiteral("fill 1000 x 1000 occurrences"), bestOf(1, [&] { fillSchedule(big); }));
    // The same start with an empty Schedule: what the window costs without any rows.
    QTemporaryDir emptyDir;
    ScheduleData empty;
    empty.folder = emptyDir.path();
    empty.events = 0;
    fillSchedule(empty);
    std::vector<double> ratios, windowCpu, emptyCpu, rawCpu, peaks;
    for (int r = 1; r <= Runs; ++r) {
        const Usage w = runChild(QStringLiteral("--window-start"), big.folder);
        const Usage e = runChild(QStringLiteral("--window-start"), empty.folder);
        const Usage raw = runChild(QStringLiteral("--raw-walk"), big.folder);
        const double ratio = (w.cpuMs - e.cpuMs) / raw.cpuMs;
        ratios.push_back(ratio);
        windowCpu.push_back(w.cpuMs);
        emptyCpu.push_back(e.cpuMs);
        rawCpu.push_back(raw.cpuMs);
        peaks.push_back(w.peakMb);
        std::printf("  run %d: window start %lld bars %.0f ms CPU, peak RSS %.1f MB; empty %.0f ms "
                    "CPU; raw walk %lld rows %.0f ms CPU, peak RSS %.1f MB; (window - empty) / raw "
                    "%.2f\n",
                    r, w.items, w.cpuMs, w.peakMb, e.cpuMs, raw.items, raw.cpuMs, raw.peakMb,
                    ratio);
        std::fflush(stdout);
    }
    std::printf(
        "  median of %d runs: window start %.0f ms CPU, empty %.0f ms, raw walk %.0f ms CPU, "
        "(window - empty) / raw %.2f (budget 1.50), peak RSS %.1f MB (budget 128)\n",
        Runs, median(windowCpu), median(emptyCpu), median(rawCpu), median(ratios), median(peaks));
}

} // namespace

int runChildMode(int argc, char** argv) {
    if (argc < 3)
        return -1;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    if (mode == QLatin1String("--raw-walk"))
        return rawWalk(folder);
    if (mode == QLatin1String("--window-start"))
        return windowStart(argc, argv, folder);
    // A Schedule of events x occurrences in folder, kept for runs under a profiler.
    if (mode == QLatin1String("--fill") && argc >= 5) {
        ScheduleData data;
        data.folder = folder;
        data.events = QByteArray(argv[3]).toInt();
        data.occurrences = QByteArray(argv[4]).toInt();
        QCoreApplication app(argc, argv);
        fillSchedule(data);
        return 0;
    }
    return -1;
}

std::vector<Section> startSections() {
    return {{"window start at a million", startAtAMillion}};
}

} // namespace korvex::bench
