#pragma once

#include "planprint/printoptions.h"
#include "report/reportdefs.h"
#include "report/reportheader.h"

#include <functional>

namespace korvex::store {
class Table;
}

namespace korvex::planprint {

// What the print dialog holds at the moment it is asked.
using PrintChoiceSource = std::function<PrintChoice()>;

// The planning list qrPlanutskriftLista over the working table scheduleM, one detail band per
// row in the handle's order (the order the rows were appended while it has no index). The logo
// is read here, once; a missing or unreadable logo leaves the picture empty and the rest of the
// report as it is. The range caption and From..To are the parameters of each run.
report::Report planningListReport(store::Table& scheduleM, const report::HeaderInputs& header);

// The values of the list's parameters for a print of choice.
report::Parameters planningListParameters(const PrintChoice& choice);

} // namespace korvex::planprint
