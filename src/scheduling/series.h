#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace korvex::scheduling {

// The routines in PascalCase keep the names the program's routines have always had, so they can
// be found by those names; everything else is camelCase.

// Text sizes of the Schedule fields that a series fills.
inline constexpr int EventNameSize = 50;
inline constexpr int ChecklistNameSize = 50;

// What the new-event entry holds when Save is pressed.
struct EventEntry {
    QString event;
    QString checklist;
    QDate firstDate;
    QString intervalType; // "Week", "Month", "Quarter" or "Year"
    int intervalQuantity = 1;
    QString durationType; // a time type word
    int durationQuantity = 1;
    int repetitions = 1;
};

// One Schedule row of a series; the other fields stay empty.
struct OccurrenceRow {
    QDate startDate;
    QString event;     // cut to EventNameSize
    QString checklist; // cut to ChecklistNameSize
    int duration = 0;
    QString timeType; // the duration's time type, never the interval's
    bool operator==(const OccurrenceRow&) const = default;
};

struct OccurrenceSeries {
    QDate firstDate; // the first date moved onto the interval's grid
    QList<OccurrenceRow> rows;
};

// The first date moved forward onto the grid of the interval (a date on it stays): Week to
// Monday, Month to the 1st, Quarter to a quarter start, Year to a quarter start when the
// duration is in quarters, else to the 1st. Any other interval word leaves the date alone.
QDate adjustFirstDate(QDate first, const QString& intervalType, const QString& durationType);

// The dated rows of a series: the adjusted first date, then one row per repetition, each one
// interval later. Fewer than one repetition gives no rows.
OccurrenceSeries BuildOccurrenceSeries(const EventEntry& entry);

// Cuts text to at most size characters without splitting a surrogate pair.
QString cutToSize(const QString& text, int size);

} // namespace korvex::scheduling
