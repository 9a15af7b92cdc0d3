/*
 * Works out the print dialog's opening dates, 90 + 270 = 360 days apart, and the caption for a
 * range of events.
 */
#include "planprint/printoptions.h"

namespace korvex::planprint {

PrintDialogDefaults printDialogDefaults(QDate today) {
    PrintDialogDefaults d;
    d.from = today.addDays(-90);
    d.to = today.addDays(270);
    return d;
}

QString rangeCaption(PrintRange range) {
    return range == PrintRange::SelectedEvents ? QStringLiteral("Selection of events")
                                               : QStringLiteral("All events");
}

} // namespace korvex::planprint
