/*
 * Writes a repeatable Schedule table and reads it back through plain SQLite, as the yardstick for
 * the chart's own walk. Both sides meet only in the folder, so it must be filled before it is
 * walked. Values come from the event's number and a fixed clock, not from chance, so runs can be
 * compared.
 */
#include "benchdata.h"

#include "rawsqlite.h"

#include "scheduling/eventstore.h"
#include "scheduling/scheduletable.h"
#include "scheduling/series.h"
#include "scheduling/timetypes.h"
#include "store/catalogue.h"
#include "store/table.h"

#include <QFile>
#include <cstdio>
#include <sqlite3.h>

namespace korvex::bench {

void fillSchedule(const ScheduleData& data) {
    namespace t = scheduling::timetypes;
    store::createTableIfMissing(data.folder, store::tables::Schedule, store::layouts::schedule());
    store::Table table;
    scheduling::openSchedule(table, data.folder);
    table.lockTable();
    const QString intervals[] = {t::Week, t::Month, t::Quarter};
    const QString durations[] = {t::Day, t::Week, t::Month};
    for (int e = 0; e < data.events; ++e) {
        scheduling::EventEntry entry;
        // Padding to four digits makes the order by name the order by number: Event 0009 comes
        // before Event 0010.
        entry.event = QStringLiteral("Event %1").arg(e, 4, 10, QLatin1Char('0'));
        entry.checklist = QStringLiteral("Checklist %1").arg(e % 20);
        entry.firstDate = QDate(2023, 1, 1).addDays(e % 365);
        entry.intervalType = intervals[e % 3];
        entry.intervalQuantity = 1 + e % 2;
        // Dividing by 3 first pairs each interval with each duration over nine events. Event 7
        // gets a month as interval, quantity 2, and a month as duration.
        entry.durationType = durations[(e / 3) % 3];
        entry.durationQuantity = 1;
        entry.repetitions = data.occurrences;
        const scheduling::OccurrenceSeries series = scheduling::BuildOccurrenceSeries(entry);
        for (int k = 0; k < series.rows.size(); ++k) {
            const scheduling::OccurrenceRow& row = series.rows[k];
            // Of the occurrences before today every second one is finished, on its start date. The
            // others, and those from today on, get an empty date.
            const bool finished = row.startDate < data.clock.today() && k % 2 == 0;
            scheduling::appendOccurrence(table, row, finished ? row.startDate : QDate());
        }
    }
    table.unlockTable();
}

void report(const QString& what, double ms) {
    std::printf("  %-58s %9.2f ms\n", qPrintable(what), ms);
    std::fflush(stdout);
}

qint64 rawChartWalk(const QString& folder, qint64* rows) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st =
        prepareOnSchedule(folder,
                          "SELECT \"Event\",\"Start date\",\"Time type\",\"Duration\",\"Finished\" "
                          "FROM korvex_rows ORDER BY \"Event\",\"Start date\"",
                          &db);
    qint64 n = 0;
    qint64 sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        sink += text(st, 0).size() + isoDate(st, 1).day() + text(st, 2).size() +
                sqlite3_column_int(st, 3) + isoDate(st, 4).day();
        ++n;
    }
    // The statement must be finalized first, as SQLite refuses to close a connection that still
    // has one.
    sqlite3_finalize(st);
    sqlite3_close(db);
    *rows = n;
    return sink;
}

} // namespace korvex::bench
