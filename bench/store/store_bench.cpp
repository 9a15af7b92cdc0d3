// Walks Schedule on EventStart through a table handle and through a raw SQLite statement,
// five runs, each timing both from opening the file to the last row, and prints every run's
// ratio and their median; then times a series of 99 posted rows in one locked transaction, five
// times, and prints each and their median.
//   bench_store [FOLDER]   (a temporary folder when none is given)

#include "store/catalogue.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

using namespace korvex::store;

namespace {

constexpr int Events = 1000;
constexpr int PerEvent = 50;
constexpr int Rounds = 5;

void build(const QString& folder) {
    createTableIfMissing(folder, tables::Schedule, layouts::schedule());
    Table t;
    t.setDatabaseName(folder);
    t.setTableName(tables::Schedule);
    t.open();
    t.lockTable();
    for (int e = 0; e < Events; ++e)
        for (int o = 0; o < PerEvent; ++o) {
            t.append();
            t.setValue(QStringLiteral("Start date"), QDate(2020, 1, 6).addDays(7 * o + e % 7));
            t.setValue(QStringLiteral("Event"),
                       QStringLiteral("Event %1").arg(e, 4, 10, QLatin1Char('0')));
            t.setValue(QStringLiteral("Checklist"), QStringLiteral("List %1").arg(e % 20));
            t.setValue(QStringLiteral("Duration"), 1 + o % 3);
            t.setValue(QStringLiteral("Time type"), QStringLiteral("Week"));
            if (o % 2)
                t.setValue(QStringLiteral("Finished"), QDate(2020, 1, 7).addDays(7 * o));
            t.post();
        }
    t.unlockTable();
}

struct Sums {
    qint64 days = 0;
    qint64 chars = 0;
    qint64 n = 0;
};

void openSchedule(Table& t, const QString& folder) {
    t.setDatabaseName(folder);
    t.setTableName(tables::Schedule);
    t.setIndexName(tables::EventStart);
    t.open();
}

double walkTable(const QString& folder, Sums& s) {
    QElapsedTimer timer;
    timer.start();
    Table t;
    openSchedule(t, folder);
    for (t.first(); !t.eof(); t.next()) {
        s.days += t.date(QStringLiteral("Start date")).toJulianDay();
        s.chars += t.text(QStringLiteral("Event")).size();
        s.n += t.integer(QStringLiteral("Duration"));
        s.chars += t.text(QStringLiteral("Time type")).size();
        s.days += t.date(QStringLiteral("Finished")).isValid() ? 1 : 0;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

QDate isoDate(sqlite3_stmt* st, int col) {
    if (sqlite3_column_type(st, col) == SQLITE_NULL)
        return QDate();
    return QDate::fromString(
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col))),
        Qt::ISODate);
}

double walkRaw(const QString& folder, Sums& s) {
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(folder + QStringLiteral("/Schedule.DAT")).constData(), &db,
                    SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT \"Start date\",\"Event\",\"Duration\",\"Time type\",\"Finished\" "
                       "FROM korvex_rows ORDER BY \"Event\",\"Start date\"",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        s.days += isoDate(st, 0).toJulianDay();
        s.chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                     sqlite3_column_bytes(st, 1))
                       .size();
        s.n += sqlite3_column_int(st, 2);
        s.chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)),
                                     sqlite3_column_bytes(st, 3))
                       .size();
        s.days += isoDate(st, 4).isValid() ? 1 : 0;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return double(timer.nsecsElapsed()) / 1e6;
}

double writeSeries(const QString& folder) {
    Table t;
    openSchedule(t, folder);
    QElapsedTimer timer;
    timer.start();
    t.lockTable();
    for (int o = 0; o < 99; ++o) {
        t.append();
        t.setValue(QStringLiteral("Start date"), QDate(2024, 1, 1).addMonths(o));
        t.setValue(QStringLiteral("Event"), QStringLiteral("Series"));
        t.setValue(QStringLiteral("Duration"), 1);
        t.setValue(QStringLiteral("Time type"), QStringLiteral("Month"));
        t.post();
    }
    t.unlockTable();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString folder = app.arguments().size() > 1 ? app.arguments().at(1) : tmp.path();
    QElapsedTimer timer;
    timer.start();
    build(folder);
    std::printf("built Schedule with %d rows in %.0f ms\n", Events * PerEvent,
                double(timer.elapsed()));
    Sums a, b;
    walkTable(folder, a); // both walks start from a warm file cache
    walkRaw(folder, b);
    std::vector<double> ratios;
    for (int r = 1; r <= Rounds; ++r) {
        Sums x, y;
        const double table = walkTable(folder, x);
        const double raw = walkRaw(folder, y);
        if (x.days != y.days || x.chars != y.chars || x.n != y.n)
            std::printf("warning: the two walks read different values\n");
        ratios.push_back(table / raw);
        std::printf("run %d: walk on EventStart, 5 fields: table handle %.1f ms, raw statement "
                    "%.1f ms, ratio %.2f\n",
                    r, table, raw, table / raw);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("median ratio of %d runs: %.2f\n", Rounds, ratios[ratios.size() / 2]);
    std::vector<double> series;
    std::printf("99 rows posted in one locked transaction:");
    for (int r = 1; r <= Rounds; ++r) {
        series.push_back(writeSeries(folder));
        std::printf(" %.1f", series.back());
    }
    std::sort(series.begin(), series.end());
    std::printf(" ms, median %.1f ms\n", series[series.size() / 2]);
    return 0;
}
