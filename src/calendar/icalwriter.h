#pragma once

#include "calendar/occurrencewalk.h"

#include <QDateTime>
#include <QString>
#include <memory>

class QIODevice;

namespace korvex::calendar {

// What heads the calendar and is the same in every event.
struct CalendarHeader {
    QString name;           // shown by calendars as the calendar's name
    QString folderIdentity; // part of every UID
    QDateTime stamp;        // the time of the export (DTSTAMP), in UTC
    int remindDays = -1;    // an alarm this many days before the start of each occurrence not
                            // finished; none when negative
};

// Writes an iCalendar file (RFC 5545) event by event, so that a plan of any size is never held
// whole in memory. libical makes every line: the components, their properties, the escaping of
// text and the folding of long lines. A plan repeats the same titles, dates and categories
// thousands of times, so a property line once made is kept and written again.
class ICalWriter {
public:
    ICalWriter(QIODevice& out, const CalendarHeader& header);
    ~ICalWriter();
    ICalWriter(const ICalWriter&) = delete;
    ICalWriter& operator=(const ICalWriter&) = delete;

    // One all-day event: from the start date to the day after the end date (DTEND is the first
    // day after the event), the event's name as title, checklist, duration and finished date as
    // description, the state as category; a reminder when the header asks for one and the
    // occurrence is not finished.
    void add(const Occurrence& o);
    // Ends the calendar and writes what is left. Throws CalendarError (Output) when the device
    // refuses a write, as every call does.
    void finish();
    int count() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace korvex::calendar
