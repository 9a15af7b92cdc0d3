#pragma once

#include "inspections/records.h"
#include "report/reportdefs.h"
#include "report/reportheader.h"

namespace korvex::inspections {

// "Inspection record": the common header, the event, the occurrence's dates, checklist,
// inspector and Done, the remarks; every item with its number, Object, Check, Result and Note;
// a line for the inspector to sign at the foot of every page. end is the occurrence's end date,
// null when the occurrence is gone.
report::Report recordReport(const InspectionRecord& rec, QDate end, const QImage& logo,
                            const report::HeaderInputs& header);

// "Open defects": the common header and every defect not yet put right, as the list shows them.
report::Report openDefectsReport(const QList<OpenDefect>& defects, const QImage& logo,
                                 const report::HeaderInputs& header);

} // namespace korvex::inspections
