/*
 * Passes once through the Schedule table in index order and hands the callback one Occurrence for
 * each row that meets the event and date tests. The same object is refilled for every row, so a
 * callback that keeps occurrences must copy them.
 */
#include "calendar/occurrencewalk.h"

#include "scheduling/schedulefields.h"
#include "scheduling/timetypes.h"
#include "store/catalogue.h"
#include "store/table.h"

namespace korvex::calendar {

namespace f = scheduling::fields;

namespace {
constexpr int StopCheckRows = 4096;
}

bool walkOccurrences(store::Table& schedule, const OccurrenceFilter& filter, QDate today,
                     const std::function<void(const Occurrence&)>& take, const StopCheck& stop) {
    const QSet<QString> events(filter.events.cbegin(), filter.events.cend());
    schedule.setIndexName(store::tables::EventStart);
    Occurrence o;
    // The rows of one event stand together, so whether it is wanted is decided once per event.
    bool wanted = false;
    bool firstRow = true;
    int rows = 0;
    for (schedule.first(); !schedule.eof(); schedule.next()) {
        // Rows the filter skips count too, so a narrow filter does not put off a stop. The first
        // question comes at row 4096, before that row is read.
        if (stop && ++rows % StopCheckRows == 0 && stop())
            return false;
        const QString event = schedule.text(f::Event);
        // firstRow is for a first event with an empty name: it equals the fresh o.event, and
        // without the flag its rows would be passed over.
        if (firstRow || event != o.event) {
            o.event = event;
            wanted = events.isEmpty() || events.contains(event);
            firstRow = false;
        }
        if (!wanted)
            continue;
        o.start = schedule.date(f::StartDate);
        // A start after filter.to skips only this row, since the next event begins again with its
        // earliest date.
        if (!o.start.isValid() || (filter.from.isValid() && o.start < filter.from) ||
            (filter.to.isValid() && o.start > filter.to))
            continue;
        o.rowId = schedule.bookmark();
        o.checklist = schedule.text(f::Checklist);
        o.duration = schedule.integer(f::Duration);
        o.timeType = schedule.text(f::TimeType);
        o.finished = schedule.date(f::Finished);
        o.end = scheduling::CalcEndDate(o.timeType, o.duration, o.start, today);
        o.state = scheduling::barState(o.finished, o.start, o.end, today);
        take(o);
    }
    return true;
}

} // namespace korvex::calendar
