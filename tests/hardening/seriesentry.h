#pragma once

#include "scheduling/series.h"

namespace korvex::test {

// The series the workers save: monthly from 2006-01-01, one week long, so the tests know
// every row an event save stored.
inline scheduling::EventEntry seriesEntry(const QString& event, int repetitions) {
    scheduling::EventEntry entry;
    entry.event = event;
    entry.checklist = QStringLiteral("Pumps");
    entry.firstDate = QDate(2006, 1, 1);
    entry.intervalType = QStringLiteral("Month");
    entry.durationType = QStringLiteral("Week");
    entry.repetitions = repetitions;
    return entry;
}

inline QList<QDate> seriesDates(const QString& event, int repetitions) {
    QList<QDate> dates;
    for (const auto& row : scheduling::BuildOccurrenceSeries(seriesEntry(event, repetitions)).rows)
        dates.append(row.startDate);
    return dates;
}

} // namespace korvex::test
