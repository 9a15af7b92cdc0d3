#include "scheduling/eventstore.h"

#include "store/table.h"

namespace korvex::scheduling {

OccurrenceSeries saveEvent(store::Table& schedule, const EventEntry& entry) {
    (void)schedule;
    return BuildOccurrenceSeries(entry);
}

bool eventNameExists(store::Table& schedule, const QString& name) {
    (void)schedule;
    (void)name;
    return false;
}

int deleteEvent(store::Table& schedule, const QString& name) {
    (void)schedule;
    (void)name;
    return 0;
}

} // namespace korvex::scheduling
