// The calendar export of 500,000 occurrences beside the raw walk of the same rows: the walk
// reads every field the export needs, in the same order, through the same kind of handle
// (Schedule read-only on EventStart). Between them, the export into a device that keeps
// nothing shows what the disk takes. They run in turn; every run and the median of each are
// printed. Budget: the export's median at most 3 times the walk's.
// bench_calendar [FOLDER]: an application folder given keeps its filled Schedule for the next
// run (filling takes about a minute).
#include "benchdata.h"
#include "calendar/calendarexport.h"
#include "calendar/icalwriter.h"
#include "scheduling/schedulefields.h"
#include "scheduling/scheduletable.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace korvex;

namespace {

constexpr int Runs = 5;
constexpr double Budget = 3.0;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

qint64 rawWalk(const QString& databases) {
    namespace f = scheduling::fields;
    store::Table table;
    scheduling::openSchedule(table, databases, store::Table::OpenMode::ReadOnly);
    qint64 sink = 0;
    for (table.first(); !table.eof(); table.next()) {
        sink += table.bookmark() + table.text(f::Event).size() + table.date(f::StartDate).day() +
                table.text(f::Checklist).size() + table.integer(f::Duration) +
                table.text(f::TimeType).size() + table.date(f::Finished).day();
    }
    return sink;
}

// Takes what is written and keeps nothing: the export without the disk.
class Discard : public QIODevice {
protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override { return size; }
};

int exportToNothing(const QString& databases, QDate today) {
    Discard nothing;
    nothing.open(QIODevice::WriteOnly);
    calendar::ICalWriter writer(nothing, {QStringLiteral("Bench plan"),
                                          QStringLiteral("00000000-0000-0000-0000-000000000000"),
                                          QDateTime::currentDateTimeUtc()});
    store::Table table;
    scheduling::openSchedule(table, databases, store::Table::OpenMode::ReadOnly);
    calendar::walkOccurrences(table, {}, today,
                              [&](const calendar::Occurrence& o) { writer.add(o); });
    writer.finish();
    return writer.count();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString appFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    bench::ScheduleData data;
    data.folder = QDir(appFolder).filePath(QStringLiteral("Databases"));
    data.events = 10000;
    data.occurrences = 50;
    if (!QFileInfo::exists(QDir(data.folder).filePath(QStringLiteral("Schedule.DAT")))) {
        QDir().mkpath(data.folder);
        std::printf("Filling Schedule with %d x %d occurrences...\n", data.events,
                    data.occurrences);
        bench::report(QStringLiteral("fill"), bench::bestOf(1, [&] { bench::fillSchedule(data); }));
    }

    const QString output = QDir(appFolder).filePath(QStringLiteral("plan.ics"));
    const calendar::ExportRequest request{appFolder, {}, output, -1};
    std::vector<double> walks, computed, exports;
    qint64 sink = 0;
    int events = 0;
    for (int run = 1; run <= Runs; ++run) {
        walks.push_back(bench::bestOf(1, [&] { sink += rawWalk(data.folder); }));
        computed.push_back(
            bench::bestOf(1, [&] { sink += exportToNothing(data.folder, data.clock.today()); }));
        exports.push_back(bench::bestOf(
            1, [&] { events = calendar::exportCalendar(request, data.clock).events; }));
        std::printf(
            "  run %d: raw walk %8.1f ms   export without disk %8.1f ms   export %8.1f ms\n", run,
            walks.back(), computed.back(), exports.back());
        std::fflush(stdout);
    }
    const double walk = median(walks);
    const double exported = median(exports);
    std::printf("  %d occurrences, %.1f MB written\n", events,
                double(QFileInfo(output).size()) / 1e6);
    bench::report(QStringLiteral("raw walk, median"), walk);
    bench::report(QStringLiteral("export without the disk (walk, libical), median"),
                  median(computed));
    bench::report(QStringLiteral("export to a file (libical, QSaveFile), median"), exported);
    std::printf("  %-58s %9.2f\n", "export / raw walk (budget 3.00)", exported / walk);
    if (sink == 42)
        std::puts("");
    return exported / walk <= Budget ? 0 : 1;
}
