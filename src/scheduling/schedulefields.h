#pragma once

#include "store/catalogue.h"

#include <QString>

namespace korvex::scheduling {

// Field names of the Schedule table (and of ScheduleM, which copies them), as the store's
// layouts spell them.
namespace fields = store::fields;

// Said when a line of a grid over Schedule shows a row that another instance deleted.
inline const QString OccurrenceGone =
    QStringLiteral("This occurrence was deleted by another user.");

} // namespace korvex::scheduling
