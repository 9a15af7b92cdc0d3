#pragma once

#include "fixedclock.h"

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <functional>
#include <vector>

namespace korvex::bench {

// The shared setup of every section: a Schedule table in folder holding events x occurrences
// rows, and the day the chart takes for today.
struct ScheduleData {
    QString folder;
    int events = 1000;
    int occurrences = 50;
    test::FixedClock clock{QDate(2025, 1, 1)};
};

// Fills folder/Schedule with the rows (one transaction). The events differ in interval and
// duration, so bars of every length and state appear.
void fillSchedule(const ScheduleData& data);

// Milliseconds of the fastest of runs calls of f.
inline double bestOf(int runs, const std::function<void()>& f) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

void report(const QString& what, double ms);

// What the chart reads of every row (event, start, time type, duration, finished), in the
// chart's order, straight through SQLite and converted to Qt's types, nothing kept. Returns a
// sum of the values so the work cannot be left out; rows gets the number of rows.
qint64 rawChartWalk(const QString& folder, qint64* rows);

// A section of the benchmark program.
struct Section {
    const char* name;
    std::function<void(const ScheduleData&)> run;
};

std::vector<Section> chartSections();
std::vector<Section> windowSections(); // GUI builds only
std::vector<Section> startSections();  // GUI builds only
// The processes startSections runs: the exit code when argv asks for one, otherwise -1.
int runChildMode(int argc, char** argv); // GUI builds only

} // namespace korvex::bench
