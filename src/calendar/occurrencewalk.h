#pragma once

#include "scheduling/barstate.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace korvex::store {
class Table;
}

namespace korvex::calendar {

// Which occurrences go into the calendar: those whose start date lies from from to to, both
// days included (a null date leaves that end open), of the events named in events exactly,
// letter case significant (none named: every event).
struct OccurrenceFilter {
    QDate from;
    QDate to;
    QStringList events;
};

// One Schedule row as the calendar shows it.
struct Occurrence {
    qint64 rowId = 0; // the row's identity in its table, kept when the row is edited
    QString event;
    QString checklist;
    int duration = 0;
    QString timeType;
    QDate start;
    QDate end;      // CalcEndDate, as the chart has it
    QDate finished; // null while not finished
    scheduling::BarState state = scheduling::BarState::Coming;
    QString inspected; // what its latest finished inspection record found; empty without one
};

// Asked now and then during a long walk; true ends the walk early.
using StopCheck = std::function<bool()>;

// Walks the rows of an open Schedule handle in EventStart order (event, then start date) and
// gives each occurrence that the filter lets through to take, with its end date and its state
// as of today by the chart's rules. Rows without a start date have no bar on the chart and
// are passed over. Returns false when stop asked to end early. Throws store::DbError.
bool walkOccurrences(store::Table& schedule, const OccurrenceFilter& filter, QDate today,
                     const std::function<void(const Occurrence&)>& take,
                     const StopCheck& stop = {});

} // namespace korvex::calendar
