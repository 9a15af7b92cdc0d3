/*
 * Turns one new-event entry into dated rows: the first date is moved onto the interval's grid,
 * then each row's date is reckoned from that date. Nothing is stored here; the caller gets the
 * rows back.
 */
#include "scheduling/series.h"

#include "scheduling/timetypes.h"

namespace korvex::scheduling {

QDate adjustFirstDate(QDate first, const QString& intervalType, const QString& durationType) {
    if (intervalType == timetypes::Week)
        return NextMonday(first);
    if (intervalType == timetypes::Month)
        return FirstOfMonthFrom(first);
    if (intervalType == timetypes::Quarter)
        return FirstOfQuarterFrom(first);
    if (intervalType == timetypes::Year)
        return durationType == timetypes::Quarter ? FirstOfQuarterFrom(first)
                                                  : FirstOfMonthFrom(first);
    return first;
}

namespace {

// Counts from the first date rather than from the row before. With Quarter and n = 2, k = 0, 1, 2
// gives 0, 6 and 12 months on. An unknown interval word adds 0 months, so every row gets the first
// date.
QDate occurrenceDate(QDate first, const QString& intervalType, qint64 n, qint64 k) {
    if (intervalType == timetypes::Week)
        return first.addDays(7 * n * k);
    qint64 months = 0;
    if (intervalType == timetypes::Month)
        months = n * k;
    else if (intervalType == timetypes::Quarter)
        months = 3 * n * k;
    else if (intervalType == timetypes::Year)
        months = 12 * n * k;
    return first.addMonths(static_cast<int>(months));
}

} // namespace

OccurrenceSeries BuildOccurrenceSeries(const EventEntry& entry) {
    OccurrenceSeries series;
    series.firstDate = adjustFirstDate(entry.firstDate, entry.intervalType, entry.durationType);
    OccurrenceRow row;
    row.event = cutToSize(entry.event, EventNameSize);
    row.checklist = cutToSize(entry.checklist, ChecklistNameSize);
    row.duration = entry.durationQuantity;
    row.timeType = entry.durationType;
    for (int k = 0; k < entry.repetitions; ++k) {
        row.startDate =
            occurrenceDate(series.firstDate, entry.intervalType, entry.intervalQuantity, k);
        series.rows.append(row);
    }
    return series;
}

QString cutToSize(const QString& text, int size) {
    if (text.size() <= size)
        return text;
    // If a size of 50 would end on the first half of a surrogate pair, at index 49, the cut moves
    // back to 49 and drops the whole character.
    qsizetype cut = size;
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut);
}

} // namespace korvex::scheduling
