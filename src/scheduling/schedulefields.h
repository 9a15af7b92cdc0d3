#pragma once

#include <QString>

namespace korvex::scheduling::fields {

// Field names of the Schedule table (and of ScheduleM, which copies them).
inline const QString StartDate = QStringLiteral("Start date");
inline const QString Event = QStringLiteral("Event");
inline const QString Checklist = QStringLiteral("Checklist");
inline const QString Duration = QStringLiteral("Duration");
inline const QString TimeType = QStringLiteral("Time type");
inline const QString Postponed = QStringLiteral("Postponed");
inline const QString Finished = QStringLiteral("Finished");
inline const QString EndDate = QStringLiteral("End date"); // ScheduleM only

} // namespace korvex::scheduling::fields
