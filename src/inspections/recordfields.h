#pragma once

#include <QString>

// Names of the two tables of inspection records, their fields and indexes, and the words stored
// in them.
namespace korvex::inspections {

namespace tables {
inline const QString Inspections = QStringLiteral("Inspections");
inline const QString Findings = QStringLiteral("Findings");
} // namespace tables

namespace fields {
inline const QString Record = QStringLiteral("Record");
inline const QString Occurrence = QStringLiteral("Occurrence");
inline const QString Event = QStringLiteral("Event");
inline const QString StartDate = QStringLiteral("Start date");
inline const QString Checklist = QStringLiteral("Checklist");
inline const QString Inspector = QStringLiteral("Inspector");
inline const QString Done = QStringLiteral("Done");
inline const QString State = QStringLiteral("State");
inline const QString Remarks = QStringLiteral("Remarks");
inline const QString Stored = QStringLiteral("Stored");
inline const QString Key = QStringLiteral("Key");
inline const QString Object = QStringLiteral("Object");
inline const QString Check = QStringLiteral("Check");
inline const QString Result = QStringLiteral("Result");
inline const QString Note = QStringLiteral("Note");
inline const QString Closed = QStringLiteral("Closed");
inline const QString ClosedNote = QStringLiteral("Closed note");
inline const QString ClosedBy = QStringLiteral("Closed by");
} // namespace fields

namespace indexes {
inline const QString Record = QStringLiteral("Record");       // Inspections, unique
inline const QString RecordKey = QStringLiteral("RecordKey"); // Findings: Record, Key; unique
inline const QString Result = QStringLiteral("Result");       // Findings: the open defects
} // namespace indexes

namespace states {
inline const QString Draft = QStringLiteral("Draft");
inline const QString Finished = QStringLiteral("Finished");
} // namespace states

namespace results {
inline const QString OK = QStringLiteral("OK");
inline const QString Defect = QStringLiteral("Defect");
inline const QString NA = QStringLiteral("N/A");
} // namespace results

} // namespace korvex::inspections
