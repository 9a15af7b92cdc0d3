#pragma once

#include "planprint/printoptions.h"
#include "report/reportdefs.h"
#include "report/reportheader.h"

#include <functional>

namespace korvex::store {
class Table;
}

namespace korvex::planprint {

// Asked before every generation of the list: what the print dialog holds at that moment.
using PrintChoiceSource = std::function<PrintChoice()>;

// The planning list qrPlanutskriftLista over the working table scheduleM, one detail band per
// row in the handle's order (the order the rows were appended while it has no index). The logo
// is read here, once; a missing or unreadable logo leaves the picture empty and the rest of the
// report as it is. The range caption and From..To are set anew from choice before every
// generation, so a print from the preview shows what the dialog holds then.
report::Report planningListReport(store::Table& scheduleM, const report::HeaderInputs& header,
                                  PrintChoiceSource choice);

} // namespace korvex::planprint
