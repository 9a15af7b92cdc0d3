/*
 * Prepares, empties and fills ScheduleM, the in-memory table behind a print. prepareWorkTable
 * comes first, as it points the handle at the table and gives it its definitions; ClearWorkTable
 * belongs before a new fill, because the fills only append. Both fills run through copyInRange and
 * differ only in whether a set of bookmarks limits the rows. Failures leave as DbError for the
 * caller to report.
 */
#include "planprint/worktable.h"

#include "planprint/workrow.h"
#include "platform/clock.h"
#include "scheduling/schedulefields.h"
#include "store/catalogue.h"
#include "store/guards.h"

#include <QSet>

namespace korvex::planprint {

namespace {

using store::DbError;
using store::FieldType;
using store::Table;
using store::TableDefs;
namespace ErrorCode = store::ErrorCode;

// The fields and the index the working rows and the chart walk rely on, with text sizes that
// hold what Schedule gives. Extra fields and larger sizes are welcome.
void requireFitForWork(const TableDefs& tmpl) {
    const QString name = store::tables::ScheduleTemp;
    const TableDefs need = store::layouts::scheduleTemp();
    for (const store::FieldDef& field : need.fields) {
        const int i = tmpl.fieldIndex(field.name);
        if (i < 0)
            throw DbError(ErrorCode::FieldNotFound,
                          QStringLiteral("The table '%1' has no field '%2', which printing needs")
                              .arg(name, field.name));
        const store::FieldDef& have = tmpl.fields[i];
        // The type must be the same, and a text field may be larger but not smaller: where 40 is
        // needed, 60 passes and 30 is refused.
        if (have.type != field.type || (field.type == FieldType::Text && have.size < field.size))
            throw DbError(ErrorCode::BadDefinition,
                          QStringLiteral("The field '%1' of table '%2' cannot hold what printing "
                                         "copies into it")
                              .arg(have.name, name));
    }
    // Only the first index of the layout is required, so its place in the layout matters.
    const store::IndexDef& index = need.indexes.front();
    const int k = tmpl.indexIndex(index.name);
    // The right name is not enough: the key fields must agree in number and order too. k is tested
    // first because it is negative when the index is missing.
    bool sameKeys = k >= 0 && tmpl.indexes[k].fields.size() == index.fields.size();
    // sameKeys in the condition stops at the first difference and skips the loop when the counts
    // differ, which keeps i within both lists.
    for (int i = 0; sameKeys && i < index.fields.size(); ++i)
        sameKeys = tmpl.indexes[k].fields[i].compare(index.fields[i], Qt::CaseInsensitive) == 0;
    if (!sameKeys)
        throw DbError(ErrorCode::IndexNotFound,
                      QStringLiteral("The table '%1' has no index '%2' on %3, which printing "
                                     "needs")
                          .arg(name, index.name, index.fields.join(QStringLiteral(", "))));
}

// The copy both fills share: rows of schedule in EventStart order, those of only when given.
int copyInRange(Table& schedule, Table& scheduleM, QDate from, QDate to,
                const platform::Clock& clock, const QSet<Table::Bookmark>* only) {
    namespace f = scheduling::fields;
    // Opened before the early return, so an empty selection also leaves scheduleM open.
    if (!scheduleM.isOpen())
        scheduleM.open();
    // A null only means no limit, whereas an empty set means no rows at all.
    if (only && only->isEmpty())
        return 0;
    // Read once, so a fill that runs past midnight uses the same date for all its rows.
    const QDate today = clock.today();
    store::ControlsDisabled quietSource(schedule);
    store::ControlsDisabled quietTarget(scheduleM);
    // Set before first(), because the index decides the order of the walk and so the order in
    // which rows are appended.
    schedule.setIndexName(store::tables::EventStart);
    // One transaction: the copy is stored whole or not at all.
    store::LockedWork work(scheduleM);
    int appended = 0;
    for (schedule.first(); !schedule.eof(); schedule.next()) {
        // Looking each visited row up in the set, instead of going to each bookmark, keeps
        // EventStart order whatever order the rows were selected in. A bookmark without a row is
        // simply never met.
        if (only && !only->contains(schedule.bookmark()))
            continue;
        if (!IsInPrintRange(schedule.date(f::StartDate), from, to))
            continue;
        appendWorkRow(scheduleM, MakeWorkRow(schedule, today));
        ++appended;
    }
    // Reached only when each append succeeded; an exception leaves the function before the commit.
    work.commit();
    return appended;
}

} // namespace

void prepareWorkTable(const QString& databasesFolder, store::Table& scheduleM) {
    // The handle may still be open from earlier use, so it is closed before it is pointed at
    // another table.
    scheduleM.close();
    scheduleM.setDatabaseName(store::MemoryDatabase);
    scheduleM.setTableName(store::tables::ScheduleM);

    Table tmpl;
    tmpl.setDatabaseName(databasesFolder);
    tmpl.setTableName(store::tables::ScheduleTemp);
    TableDefs defs;
    if (tmpl.exists()) {
        tmpl.readDefs();
        defs = tmpl.defs();
        requireFitForWork(defs);
    } else {
        // The template comes with the installation; without it printing still works.
        defs = store::layouts::scheduleTemp();
    }
    scheduleM.setDefs(defs);
    // The handle is closed at this point, so ClearWorkTable opens it for the emptying and closes
    // it again.
    if (scheduleM.exists())
        ClearWorkTable(scheduleM);
    else
        scheduleM.createTable();
}

void ClearWorkTable(store::Table& table) {
    if (table.isOpen()) {
        table.emptyTable();
        return;
    }
    table.open();
    try {
        table.emptyTable();
    } catch (...) {
        // Closes the handle on failure too, so the caller gets it back as it was, and passes the
        // error on.
        table.close();
        throw;
    }
    table.close();
}

int fillAllEvents(store::Table& schedule, store::Table& scheduleM, QDate from, QDate to,
                  const platform::Clock& clock) {
    return copyInRange(schedule, scheduleM, from, to, clock, nullptr);
}

int copySelectedOccurrences(store::Table& schedule, const QList<store::Table::Bookmark>& selected,
                            store::Table& scheduleM, QDate from, QDate to,
                            const platform::Clock& clock) {
    // The set drops repeats: bookmarks A, B, A become two entries. It lives until copyInRange
    // returns, which only borrows its address.
    const QSet<Table::Bookmark> only(selected.begin(), selected.end());
    return copyInRange(schedule, scheduleM, from, to, clock, &only);
}

} // namespace korvex::planprint
