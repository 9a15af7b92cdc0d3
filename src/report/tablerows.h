#pragma once

#include "report/rowsource.h"

#include <memory>

namespace korvex::store {
class Table;
}

namespace korvex::report {

// The rows of a table handle in its current order, from its first row. While a report walks
// them the handle's data-aware controls are disabled; a pending edit is stored first (an
// unchanged new row dropped), as any move does; afterwards the handle stands on the row it stood
// on and its controls are enabled again. A handle that is closed has no rows. The handle must
// outlive the source.
std::shared_ptr<RowSource> tableRows(store::Table& table);

} // namespace korvex::report
