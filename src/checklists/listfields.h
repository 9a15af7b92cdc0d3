#pragma once

#include <QString>

// Field names of checklist and source list tables.
namespace korvex::checklists::fields {
inline const QString Key = QStringLiteral("Key");
inline const QString Interval = QStringLiteral("Interval");
inline const QString Object = QStringLiteral("Object");
inline const QString Check = QStringLiteral("Check");
} // namespace korvex::checklists::fields
