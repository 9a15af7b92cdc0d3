#pragma once

#include "store/catalogue.h"

namespace korvex::scheduling {

// Field names of the Schedule table (and of ScheduleM, which copies them), as the store's
// layouts spell them.
namespace fields = store::fields;

} // namespace korvex::scheduling
