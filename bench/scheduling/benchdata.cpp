#include "benchdata.h"

#include "scheduling/schedulefields.h"
#include "scheduling/scheduletable.h"
#include "scheduling/series.h"
#include "scheduling/timetypes.h"
#include "store/catalogue.h"
#include "store/table.h"

#include <cstdio>

namespace korvex::bench {

void fillSchedule(const ScheduleData& data) {
    namespace t = scheduling::timetypes;
    namespace f = scheduling::fields;
    store::createTableIfMissing(data.folder, store::tables::Schedule, store::layouts::schedule());
    store::Table table;
    scheduling::openSchedule(table, data.folder);
    table.lockTable();
    const QString intervals[] = {t::Week, t::Month, t::Quarter};
    const QString durations[] = {t::Day, t::Week, t::Month};
    for (int e = 0; e < data.events; ++e) {
        scheduling::EventEntry entry;
        entry.event = QStringLiteral("Event %1").arg(e, 4, 10, QLatin1Char('0'));
        entry.checklist = QStringLiteral("Checklist %1").arg(e % 20);
        entry.firstDate = QDate(2023, 1, 1).addDays(e % 365);
        entry.intervalType = intervals[e % 3];
        entry.intervalQuantity = 1 + e % 2;
        entry.durationType = durations[(e / 3) % 3];
        entry.durationQuantity = 1;
        entry.repetitions = data.occurrences;
        const scheduling::OccurrenceSeries series = scheduling::BuildOccurrenceSeries(entry);
        for (int k = 0; k < series.rows.size(); ++k) {
            const scheduling::OccurrenceRow& row = series.rows[k];
            table.append();
            table.setValue(f::StartDate, row.startDate);
            table.setValue(f::Event, row.event);
            table.setValue(f::Checklist, row.checklist);
            table.setValue(f::Duration, row.duration);
            table.setValue(f::TimeType, row.timeType);
            if (row.startDate < data.clock.today() && k % 2 == 0)
                table.setValue(f::Finished, row.startDate);
            table.post();
        }
    }
    table.unlockTable();
}

void report(const QString& what, double ms) {
    std::printf("  %-58s %9.2f ms\n", qPrintable(what), ms);
    std::fflush(stdout);
}

} // namespace korvex::bench
