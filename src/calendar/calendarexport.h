#pragma once

#include "calendar/filestamp.h"
#include "calendar/occurrencewalk.h"

#include <QString>

namespace korvex::platform {
class Clock;
}

namespace korvex::calendar {

// The files of an application folder that the calendar is made from.
struct ApplicationFiles {
    QString databases;
    QString schedule; // Schedule.DAT, found without regard to letter case
    QString settings; // Korvex.ini
    QString findings; // Findings.DAT of the inspection records, which every store of one writes
};

// Checks that folder is an application folder (it has a Databases folder) and names its files.
// Throws CalendarError (Folder).
ApplicationFiles applicationFiles(const QString& folder);

struct ExportRequest {
    QString folder; // the application folder
    OccurrenceFilter filter;
    QString output;      // a file, or "-" for standard output
    int remindDays = -1; // a reminder this many days before each unfinished occurrence
};

struct ExportResult {
    int events = 0;
    FileStamp schedule; // Schedule as it was read
};

// Writes the calendar of the application folder: one event per occurrence that the filter
// lets through, states as of the clock's today, the company name of the settings file as the
// calendar's name. Schedule is opened read-only and shared, and never changed. The file is
// replaced whole or not at all (QSaveFile). When Schedule changed while it was read, it is
// read again, so the calendar shows it as it stood at one moment. Throws CalendarError; the
// output file is then as it was. A stop leaves it so too (Failure::Stopped).
ExportResult exportCalendar(const ExportRequest& request, const platform::Clock& clock,
                            const StopCheck& stop = {});

} // namespace korvex::calendar
