#pragma once

#include <QDate>
#include <QString>

namespace korvex::scheduling {

// State of an occurrence as its bar shows it; scheduling/chartbars.h gives each its colour.
enum class BarState { Finished, Overdue, Actualized, Coming };

// Tested in this order: a Finished date (a null date is none) makes it finished; today after
// the end makes it overdue; today after the start makes it actualized; otherwise coming.
// "After" is strictly later by whole days.
inline BarState barState(QDate finished, QDate start, QDate end, QDate today) {
    if (finished.isValid())
        return BarState::Finished;
    if (today > end)
        return BarState::Overdue;
    if (today > start)
        return BarState::Actualized;
    return BarState::Coming;
}

// The state in words, as lists and calendars show it.
inline QString barStateName(BarState state) {
    switch (state) {
    case BarState::Finished:
        return QStringLiteral("Finished");
    case BarState::Overdue:
        return QStringLiteral("Overdue");
    case BarState::Actualized:
        return QStringLiteral("Begun");
    case BarState::Coming:
        break;
    }
    return QStringLiteral("Coming");
}

} // namespace korvex::scheduling
