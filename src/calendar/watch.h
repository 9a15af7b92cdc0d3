#pragma once

#include "calendar/calendarexport.h"

#include <functional>

namespace korvex::calendar {

// Keeps the calendar file current: writes it, then every interval looks whether Schedule
// (changed by any program), the settings file or the day (the states) has changed, or the file
// is gone, and writes it again when one has, until stop. A failure of the first write ends the
// watch (its CalendarError is thrown); a later one, such as a table locked for a moment, is told
// once through warn and tried again at each check, the file staying as it was. Each write is told
// through tell. A stop ends it at once, also in the middle of a write, which then leaves
// the file as it was.
void watchCalendar(const ExportRequest& request, int intervalSeconds, const platform::Clock& clock,
                   const StopCheck& stop, const std::function<void(const QString&)>& tell,
                   const std::function<void(const QString&)>& warn);

} // namespace korvex::calendar
