#include "scheduling/chartwalk.h"

#include "platform/clock.h"
#include "store/table.h"

namespace korvex::scheduling {

ChartData ChartUpdate(store::Table& schedule, const platform::Clock& clock) {
    (void)schedule;
    (void)clock;
    return {};
}

} // namespace korvex::scheduling
