/*
 * Reads a Schedule handle once from first row to last and hands each dated row to a sink as a bar
 * with its line number. The handle itself does the moving, so its row and index are put aside
 * first and put back at the end, the index before the row. The sink form holds all the logic, and
 * the list form runs it with a sink that appends to a list. Controls stay disabled from the change
 * of index until the old place is restored.
 */
#include "scheduling/chartwalk.h"

#include "platform/clock.h"
#include "scheduling/schedulefields.h"
#include "scheduling/timetypes.h"
#include "store/catalogue.h"
#include "store/guards.h"
#include "store/table.h"

#include <optional>

namespace korvex::scheduling {

int walkChart(store::Table& schedule, const platform::Clock& clock, ChartBarSink& sink) {
    const QDate today = clock.today();
    // Only a stored row can be returned to; a pending change is stored, or dropped when
    // nothing in it was changed.
    std::optional<store::Table::Bookmark> remembered;
    const store::Table::State state = schedule.state();
    if (state == store::Table::State::Browse || state == store::Table::State::Edit) {
        if (schedule.recordCount() > 0 && !schedule.eof() && !schedule.bof())
            remembered = schedule.bookmark();
    }
    schedule.finishEdit();
    const QString formerIndex = schedule.indexName();

    int line = 0;
    {
        store::ControlsDisabled quiet(schedule);
        schedule.setIndexName(store::tables::EventStart);
        sink.reserve(schedule.recordCount());
        schedule.first();
        QString group;
        bool first = true;
        while (!schedule.eof()) {
            const QString event = schedule.text(fields::Event);
            if (first || event != group) {
                group = event;
                ++line;
                first = false;
            }
            const QDate start = schedule.date(fields::StartDate);
            if (start.isValid()) {
                const QDate end = CalcEndDate(schedule.text(fields::TimeType),
                                              schedule.integer(fields::Duration), start, today);
                const QDate finished = schedule.date(fields::Finished);
                sink.add(ChartBar{start, end, line, group, barState(finished, start, end, today)});
            }
            schedule.next();
        }

        schedule.setIndexName(formerIndex);
        if (remembered && schedule.bookmarkValid(*remembered))
            schedule.gotoBookmark(*remembered);
        else if (schedule.recordCount() > 0)
            schedule.last();
    }
    return line;
}

ChartData walkChart(store::Table& schedule, const platform::Clock& clock) {
    struct ToData : ChartBarSink {
        QList<ChartBar> bars;
        void reserve(qsizetype rows) override { bars.reserve(rows); }
        void add(const ChartBar& bar) override { bars.append(bar); }
    } sink;
    ChartData data;
    data.lineCount = walkChart(schedule, clock, sink);
    data.bars = std::move(sink.bars);
    return data;
}

} // namespace korvex::scheduling
