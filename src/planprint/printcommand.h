#pragma once

#include "platform/appvalues.h"
#include "platform/services.h"

class QWidget;

namespace korvex::planprint {

// The print command of the scheduling window: makes the four print windows, all owned by
// owner, in the order print dialog, selection window, list report, chart window; shows the
// dialog modally; and when it has closed, however it closed, releases them in the order print
// dialog, chart window, list report, selection window.
void runPrintCommand(const platform::Services& services, const platform::AppValues& values,
                     QWidget* owner);

} // namespace korvex::planprint
