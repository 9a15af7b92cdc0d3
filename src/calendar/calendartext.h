#pragma once

#include "calendar/occurrencewalk.h"
#include "inspections/finishedrecords.h"
#include "scheduling/barstate.h"

#include <QByteArray>
#include <QString>

namespace korvex::calendar {

// The category of each state, as calendars list them.
QString categoryName(scheduling::BarState state);

// Text as a calendar can hold it: every line break (CR LF, CR or LF) becomes one LF, and any
// other control character but the tab a blank.
QString calendarText(const QString& text);

// The title of an occurrence: its event's name on one line (calendars show a title on one
// line, and some refuse a line break in it), line breaks turned into blanks.
QString summaryText(const Occurrence& o);

// The description of an occurrence: its checklist (when it has one), its duration and, when it
// is finished, the day it was finished, one per line; then what its inspection record found.
QString descriptionText(const Occurrence& o);

// What a finished inspection record found, on one line: "Inspected 2027-03-05 by Anna Berg:
// 12 OK, 1 defect open".
QString inspectedText(const inspections::Inspected& i);

// The UID of an occurrence is its row id followed by this: a stable number for its event's name
// and the application folder's identity ("-1a2b3c4d@<identity>"). A row keeps it while it
// exists, moved or finished; the event's part makes a row id that the table gives again after a
// delete name another occurrence when the new row is another event's.
QByteArray uidSuffix(const QString& event, const QString& folderIdentity);

// The calendar's name: the company name with "plan", or "Korvex plan" without a company name.
QString calendarName(const QString& companyName);

} // namespace korvex::calendar
