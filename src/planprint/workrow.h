#pragma once

#include <QDate>
#include <QString>

namespace korvex::store {
class Table;
}

namespace korvex::planprint {

// The routines in PascalCase keep the names the program's routines have always had, so they can
// be found by those names; everything else is camelCase.

// True when from <= start <= to, by whole days. Only the start counts: an occurrence that
// starts before from is out whatever its end. A row without a start date is never in range.
bool IsInPrintRange(QDate start, QDate from, QDate to);

// One ScheduleM row made from one Schedule row. A null date is an empty field.
struct WorkRow {
    QDate startDate;
    QDate endDate; // CalcEndDate of the occurrence
    QString event;
    QString checklist;
    int duration = 0;
    QString timeType;
    int postponed = 0;
    QDate finished; // null when the occurrence is not finished
    bool operator==(const WorkRow&) const = default;
};

// The working row of the current row of an open Schedule handle. today is what CalcEndDate
// gives for a word that is no time type.
WorkRow MakeWorkRow(const store::Table& schedule, QDate today);

// Appends row to an open ScheduleM handle and stores it; an empty Finished stays empty.
// Throws store::DbError.
void appendWorkRow(store::Table& scheduleM, const WorkRow& row);

} // namespace korvex::planprint
