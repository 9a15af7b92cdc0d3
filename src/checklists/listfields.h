#pragma once

#include <QString>

// Field names of checklist and source list tables.
namespace korvex::checklists::fields {
inline const QString Key = QStringLiteral("Key");
inline const QString Interval = QStringLiteral("Interval");
inline const QString Object = QStringLiteral("Object");
inline const QString Check = QStringLiteral("Check");
} // namespace korvex::checklists::fields

namespace korvex::checklists {
// Said when a line of a grid over a shared list shows a row that another instance deleted.
inline const QString ItemGone = QStringLiteral("This item was deleted by another user.");
} // namespace korvex::checklists
