/*
 * Keeps inspection records in two tables beside the schedule. begin turns a schedule row and its
 * checklist into a record in memory; store gives it a number and writes it as a draft or, through
 * finish, as finished, and finish then dates the schedule row. The lists are worked out afresh on
 * each call from the refreshed tables. The book's methods share three table cursors, so one that
 * switches an index puts it back before another searches. An occurrence is matched by row number
 * and event together.
 */
#include "inspections/records.h"

#include "inspections/recordfields.h"
#include "platform/clock.h"
#include "scheduling/schedulefields.h"
#include "scheduling/scheduletable.h"
#include "scheduling/timetypes.h"
#include "store/catalogue.h"
#include "store/files.h"
#include "store/guards.h"

#include <QHash>
#include <algorithm>

namespace korvex::inspections {

using store::FieldType;
using store::Table;
namespace sf = scheduling::fields;

namespace {
// Occurrences starting within this many days are due.
constexpr int DueDays = 30;

void openOn(Table& t, const QString& folder, const QString& name, const QString& index) {
    t.setDatabaseName(folder);
    t.setTableName(name);
    t.setIndexName(index);
    t.setOpenMode(Table::OpenMode::Shared);
    t.open();
}

// The system's local time, not the book's Clock. Ten characters of date, a space and eight of time
// make the 19 of the Stored field.
QString storedNow() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
} // namespace

store::TableDefs inspectionsLayout() {
    store::TableDefs d;
    d.fields = {
        {fields::Record, FieldType::Integer, 0},  {fields::Occurrence, FieldType::Integer, 0},
        {fields::Event, FieldType::Text, 50},     {fields::StartDate, FieldType::Date, 0},
        {fields::Checklist, FieldType::Text, 50}, {fields::Inspector, FieldType::Text, 50},
        {fields::Done, FieldType::Date, 0},       {fields::State, FieldType::Text, 10},
        {fields::Remarks, FieldType::Memo, 0},    {fields::Stored, FieldType::Text, 19}};
    d.indexes = {{indexes::Record, {fields::Record}, true},
                 {fields::Occurrence, {fields::Occurrence}, false}};
    return d;
}

// The index on Record and Key keeps a record's findings together in checklist order and puts the
// highest record number last, where nextNumber looks. The index on Result leads openDefects
// straight to the defects.
store::TableDefs findingsLayout() {
    store::TableDefs d;
    d.fields = {{fields::Record, FieldType::Integer, 0}, {fields::Key, FieldType::Integer, 0},
                {fields::Object, FieldType::Text, 50},   {fields::Check, FieldType::Text, 250},
                {fields::Result, FieldType::Text, 10},   {fields::Note, FieldType::Memo, 0},
                {fields::Closed, FieldType::Date, 0},    {fields::ClosedNote, FieldType::Memo, 0},
                {fields::ClosedBy, FieldType::Text, 50}};
    d.indexes = {{indexes::RecordKey, {fields::Record, fields::Key}, true},
                 {indexes::Result, {fields::Result}, false}};
    return d;
}

bool InspectionRecord::finished() const {
    return state == states::Finished;
}

int InspectionRecord::withoutResult() const {
    return int(std::count_if(findings.begin(), findings.end(),
                             [](const Finding& f) { return f.result.isEmpty(); }));
}

// Space gives an empty string, which clears the result, while a key without a meaning gives
// nullopt, so the caller can tell the two apart and pass the key on.
std::optional<QString> resultForKey(QChar key) {
    switch (key.toUpper().unicode()) {
    case 'O':
        return results::OK;
    case 'D':
        return results::Defect;
    case 'N':
        return results::NA;
    case ' ':
        return QString();
    default:
        return std::nullopt;
    }
}

QString nextResult(const QString& result) {
    if (result.isEmpty())
        return results::OK;
    if (result == results::OK)
        return results::Defect;
    if (result == results::Defect)
        return results::NA;
    return QString();
}

// The two tables must exist before openOn opens them. The clock is kept by reference and has to
// outlive the book.
InspectionBook::InspectionBook(const QString& databasesFolder, const platform::Clock& clock)
    : m_folder(databasesFolder), m_clock(clock) {
    store::createTableIfMissing(m_folder, tables::Inspections, inspectionsLayout());
    store::createTableIfMissing(m_folder, tables::Findings, findingsLayout());
    scheduling::openSchedule(m_schedule, m_folder);
    openOn(m_inspections, m_folder, tables::Inspections, indexes::Record);
    openOn(m_findings, m_folder, tables::Findings, indexes::RecordKey);
}

InspectionBook::~InspectionBook() = default;

void InspectionBook::refreshAll() {
    m_schedule.refresh();
    m_inspections.refresh();
    m_findings.refresh();
}

InspectionRecord InspectionBook::readRecordRow() {
    const Table& t = m_inspections;
    InspectionRecord r;
    r.record = t.integer(fields::Record);
    r.occurrence = t.integer(fields::Occurrence);
    r.event = t.text(fields::Event);
    r.start = t.date(fields::StartDate);
    r.checklist = t.text(fields::Checklist);
    r.inspector = t.text(fields::Inspector);
    r.done = t.date(fields::Done);
    r.state = t.text(fields::State);
    r.remarks = t.text(fields::Remarks);
    r.stored = t.text(fields::Stored);
    return r;
}

// Searching by the index's first field alone lands on the record's first row, and the walk ends
// where another number begins. An unknown number gives an empty list.
QList<Finding> InspectionBook::readFindings(int number) {
    QList<Finding> list;
    Table& t = m_findings;
    if (!t.findKey({number}))
        return list;
    for (; !t.eof() && t.integer(fields::Record) == number; t.next()) {
        const int key = t.integer(fields::Key);
        if (key == 0)
            continue; // what keeps a discarded record's number taken
        list.append({key, t.text(fields::Object), t.text(fields::Check), t.text(fields::Result),
                     t.text(fields::Note), t.date(fields::Closed), t.text(fields::ClosedNote),
                     t.text(fields::ClosedBy)});
    }
    return list;
}

// Moves m_schedule, and callers read or edit that row only after true. They refresh Schedule
// first, so that a row deleted elsewhere is noticed.
bool InspectionBook::gotoOccurrence(qint64 occurrence, const QString& event) {
    if (!m_schedule.bookmarkValid(occurrence))
        return false;
    m_schedule.gotoBookmark(occurrence);
    // A row number SQLite gave again after the occurrence was deleted is another occurrence.
    return m_schedule.text(sf::Event) == event;
}

std::optional<InspectionRecord> InspectionBook::record(int number) {
    // Row and findings are read separately, and another program may store in between. begin
    // refuses an empty checklist, so no findings is taken as a sign of that and both are read
    // again; the third try returns what it has.
    for (int attempt = 0; attempt < 3; ++attempt) {
        refreshAll();
        if (!m_inspections.findKey({number}))
            return std::nullopt;
        InspectionRecord r = readRecordRow();
        r.findings = readFindings(number);
        if (!r.findings.isEmpty() || attempt == 2)
            return r;
        // Stored again meanwhile under a new number: read it afresh.
    }
    return std::nullopt;
}

std::optional<InspectionRecord> InspectionBook::recordOf(qint64 occurrence) {
    refreshAll();
    if (!m_schedule.bookmarkValid(occurrence))
        return std::nullopt;
    m_schedule.gotoBookmark(occurrence);
    const QString event = m_schedule.text(sf::Event);
    // Several records can carry a row number that was used again, so only those of the same event
    // count, and the last of them on the index is taken. Numbers start at 1, so 0 stands for none.
    m_inspections.setIndexName(fields::Occurrence);
    int number = 0;
    if (m_inspections.findKey({int(occurrence)}))
        for (; !m_inspections.eof() && m_inspections.integer(fields::Occurrence) == occurrence;
             m_inspections.next())
            if (m_inspections.text(fields::Event) == event)
                number = m_inspections.integer(fields::Record);
    // record searches by number, so its index must be back first.
    m_inspections.setIndexName(indexes::Record);
    if (number == 0)
        return std::nullopt;
    return record(number);
}

// Writes nothing: record stays 0, which tells store that there is nothing earlier to replace.
// Whether the occurrence has a record already is not checked; recordOf answers that. error is
// written through without a test, so it must not be null.
std::optional<InspectionRecord>
InspectionBook::begin(qint64 occurrence, const QString& standardLists, QString* error) {
    m_schedule.refresh();
    if (!m_schedule.bookmarkValid(occurrence)) {
        *error = scheduling::OccurrenceGone;
        return std::nullopt;
    }
    m_schedule.gotoBookmark(occurrence);
    InspectionRecord r;
    r.occurrence = occurrence;
    r.event = m_schedule.text(sf::Event);
    r.start = m_schedule.date(sf::StartDate);
    r.checklist = m_schedule.text(sf::Checklist);
    r.done = m_clock.today();
    if (r.checklist.isEmpty()) {
        *error = QStringLiteral("The occurrence has no checklist, so there is nothing to record.");
        return std::nullopt;
    }
    const QString path = store::resolveFile(standardLists, r.checklist + QStringLiteral(".DAT"));
    Table list;
    list.setTableName(path);
    list.setIndexName(store::listName(path));
    list.setOpenMode(Table::OpenMode::ReadOnly);
    try {
        if (!list.exists()) {
            *error = QStringLiteral("The checklist '%1' does not exist in the folder '%2'.")
                         .arg(r.checklist, standardLists);
            return std::nullopt;
        }
        list.open();
        int number = 0;
        for (list.first(); !list.eof(); list.next()) {
            Finding f;
            // Keys follow the checklist's rows, so the third gets 3. Key 0 stays free for the row
            // discardDraft leaves behind.
            f.key = ++number;
            f.object = list.text(fields::Object);
            f.check = list.text(fields::Check);
            r.findings.append(f);
        }
    } catch (const store::DbError& e) {
        *error =
            QStringLiteral("The checklist '%1' cannot be read: %2").arg(r.checklist, e.message());
        return std::nullopt;
    }
    if (r.findings.isEmpty()) {
        *error = QStringLiteral("The checklist '%1' has no items.").arg(r.checklist);
        return std::nullopt;
    }
    return r;
}

// Counts on the index by Record and Key, whose last row has the highest number: 7 there gives 8.
// eof and bof together mean an empty table, so numbering starts at 1.
int InspectionBook::nextNumber() {
    // Taken while Findings is locked for writing; every number a record ever had keeps rows in
    // Findings (a discarded one an empty row), so none comes again.
    m_findings.last();
    return m_findings.eof() && m_findings.bof() ? 1 : m_findings.integer(fields::Record) + 1;
}

// The caller holds the lock and commits. The loop has no next, which would skip a row after each
// removal; once the table is empty there is no row left to compare, hence the break.
void InspectionBook::removeFindings(int number) {
    // Each removal makes the row after it current: the record's rows follow one another.
    if (m_findings.findKey({number}))
        while (!m_findings.eof() && m_findings.integer(fields::Record) == number) {
            m_findings.remove();
            if (m_findings.bof() && m_findings.eof())
                break;
        }
}

// Say record 5 is stored again while 9 is the highest number in Findings: its findings are added
// under 10, the row of 5 takes 10, and the findings under 5 are removed. Until the second commit,
// readers still find 5 as it was.
void InspectionBook::store(InspectionRecord& rec, const QString& state) {
    const int old = rec.record;
    int number = 0;
    {
        store::LockedWork work(m_findings);
        // Refreshed under the lock, so that nextNumber counts the rows other programs have added
        // and two stores do not pick the same number.
        m_findings.refresh();
        number = nextNumber();
        for (const Finding& f : rec.findings) {
            m_findings.append();
            m_findings.setInteger(fields::Record, number);
            m_findings.setInteger(fields::Key, f.key);
            m_findings.setText(fields::Object, f.object);
            m_findings.setText(fields::Check, f.check);
            m_findings.setText(fields::Result, f.result);
            m_findings.setText(fields::Note, f.note);
            m_findings.setDate(fields::Closed, f.closed);
            m_findings.setText(fields::ClosedNote, f.closedNote);
            m_findings.setText(fields::ClosedBy, f.closedBy);
            m_findings.post();
        }
        work.commit();
    }
    const QString stored = storedNow();
    {
        // The step that makes the new findings the record's.
        store::LockedWork work(m_inspections);
        if (old != 0 && m_inspections.findKey({old}))
            m_inspections.edit();
        else
            m_inspections.append();
        m_inspections.setInteger(fields::Record, number);
        m_inspections.setInteger(fields::Occurrence, int(rec.occurrence));
        m_inspections.setText(fields::Event, rec.event);
        m_inspections.setDate(fields::StartDate, rec.start);
        m_inspections.setText(fields::Checklist, rec.checklist);
        m_inspections.setText(fields::Inspector, rec.inspector);
        m_inspections.setDate(fields::Done, rec.done);
        m_inspections.setText(fields::State, state);
        m_inspections.setText(fields::Remarks, rec.remarks);
        m_inspections.setText(fields::Stored, stored);
        m_inspections.post();
        work.commit();
    }
    // rec changes only after both commits. If either throws, it keeps its old number and state and
    // can be stored again.
    rec.record = number;
    rec.state = state;
    rec.stored = stored;
    if (old == 0)
        return;
    try {
        store::LockedWork work(m_findings);
        removeFindings(old);
        work.commit();
    } catch (const store::DbError&) {
        // The record is stored; findings no record carries are never shown.
    }
}

void InspectionBook::saveDraft(InspectionRecord& rec) {
    store(rec, states::Draft);
}

// The state is read from the table under the lock, not from rec, because another user may have
// finished the draft meanwhile. A row that is already gone is no failure.
bool InspectionBook::discardDraft(const InspectionRecord& rec) {
    if (rec.record == 0)
        return true;
    {
        store::LockedWork work(m_inspections);
        m_inspections.refresh();
        if (m_inspections.findKey({rec.record})) {
            if (m_inspections.text(fields::State) == states::Finished)
                return false;
            m_inspections.remove();
        }
        work.commit();
    }
    store::LockedWork work(m_findings);
    removeFindings(rec.record);
    // Had record 9 been the highest and left no row, nextNumber would give 9 again. This row with
    // key 0 holds the number.
    m_findings.append();
    m_findings.setInteger(fields::Record, rec.record);
    m_findings.setInteger(fields::Key, 0);
    m_findings.post();
    work.commit();
    return true;
}

// The record is stored before Schedule is touched, so each outcome returned leaves it finished.
// After a stop between the two steps healFinished writes the missing date.
FinishOutcome InspectionBook::finish(InspectionRecord& rec) {
    store(rec, states::Finished);
    m_schedule.refresh();
    try {
        if (!gotoOccurrence(rec.occurrence, rec.event))
            return FinishOutcome::OccurrenceGone;
        if (!m_schedule.isNull(sf::Finished))
            return FinishOutcome::AlreadySet;
        m_schedule.edit();
        m_schedule.setDate(sf::Finished, rec.done);
        m_schedule.post();
    } catch (const store::DbError& e) {
        // Another user can delete the row after gotoOccurrence found it; that counts as gone.
        // Other errors are passed on, with the record already stored.
        if (e.code() == store::ErrorCode::RowDeleted)
            return FinishOutcome::OccurrenceGone;
        throw;
    }
    return FinishOutcome::Written;
}

// Fills only an empty Finished date and passes over records whose occurrence is gone. The findings
// are not read, as Done is all that is copied.
int InspectionBook::healFinished() {
    refreshAll();
    QList<InspectionRecord> finished;
    for (m_inspections.first(); !m_inspections.eof(); m_inspections.next())
        if (m_inspections.text(fields::State) == states::Finished)
            finished.append(readRecordRow());
    int written = 0;
    for (const InspectionRecord& r : finished) {
        if (!gotoOccurrence(r.occurrence, r.event) || !m_schedule.isNull(sf::Finished))
            continue;
        m_schedule.edit();
        m_schedule.setDate(sf::Finished, r.done);
        m_schedule.post();
        ++written;
    }
    return written;
}

QList<OccurrenceLine> InspectionBook::occurrences(Choice choice) {
    refreshAll();
    struct Known {
        QString event;
        QString state;
    };
    // Several records may share a row number that was used again, so the hash holds more than one
    // per key and the event picks the right one.
    QMultiHash<qint64, Known> records;
    for (m_inspections.first(); !m_inspections.eof(); m_inspections.next())
        records.insert(m_inspections.integer(fields::Occurrence),
                       {m_inspections.text(fields::Event), m_inspections.text(fields::State)});
    const QDate today = m_clock.today();
    QList<OccurrenceLine> lines;
    for (m_schedule.first(); !m_schedule.eof(); m_schedule.next()) {
        OccurrenceLine l;
        l.occurrence = m_schedule.bookmark();
        l.event = m_schedule.text(sf::Event);
        l.start = m_schedule.date(sf::StartDate);
        l.finished = m_schedule.date(sf::Finished);
        l.end = scheduling::CalcEndDate(m_schedule.text(sf::TimeType),
                                        m_schedule.integer(sf::Duration), l.start, today);
        l.state = scheduling::barState(l.finished, l.start, l.end, today);
        for (auto it = records.constFind(l.occurrence);
             it != records.cend() && it.key() == l.occurrence; ++it)
            if (it->event == l.event)
                l.recordState = it->state;
        bool take = true;
        // Due has no lower limit, so overdue occurrences are in too. With 30 days, a start 30 days
        // ahead is in and one 31 days ahead is out. A null QDate compares below each real date and
        // would pass, hence isValid.
        if (choice == Choice::Finished)
            take = l.finished.isValid() || l.recordState == states::Finished;
        else if (choice == Choice::Due)
            take = l.recordState == states::Draft ||
                   (l.start.isValid() && l.state != scheduling::BarState::Finished &&
                    l.start <= today.addDays(DueDays));
        if (take)
            lines.append(l);
    }
    std::stable_sort(
        lines.begin(), lines.end(),
        [](const OccurrenceLine& a, const OccurrenceLine& b) { return a.start < b.start; });
    return lines;
}

// Worked out from the schedule row as it is now, not from rec.start, so a later change of start or
// duration counts.
QDate InspectionBook::occurrenceEnd(const InspectionRecord& rec) {
    m_schedule.refresh();
    if (!gotoOccurrence(rec.occurrence, rec.event))
        return {};
    return scheduling::CalcEndDate(m_schedule.text(sf::TimeType), m_schedule.integer(sf::Duration),
                                   m_schedule.date(sf::StartDate), m_clock.today());
}

QList<HistoryLine> InspectionBook::history(const QString& event) {
    refreshAll();
    QList<HistoryLine> lines;
    for (m_inspections.first(); !m_inspections.eof(); m_inspections.next())
        if (m_inspections.text(fields::Event) == event) {
            HistoryLine l;
            l.record = m_inspections.integer(fields::Record);
            l.done = m_inspections.date(fields::Done);
            l.inspector = m_inspections.text(fields::Inspector);
            l.state = m_inspections.text(fields::State);
            lines.append(l);
        }
    // Three OK, one N/A and two defects, one of them closed, give ok 3, notApplicable 1, defects 2
    // and open 1. An item without a result is counted nowhere.
    for (HistoryLine& l : lines)
        for (const Finding& f : readFindings(l.record)) {
            l.ok += f.result == results::OK;
            l.notApplicable += f.result == results::NA;
            if (f.result == results::Defect) {
                ++l.defects;
                l.open += !f.closed.isValid();
            }
        }
    std::stable_sort(lines.begin(), lines.end(), [](const HistoryLine& a, const HistoryLine& b) {
        return a.done != b.done ? a.done > b.done : a.record > b.record;
    });
    return lines;
}

QList<OpenDefect> InspectionBook::openDefects() {
    refreshAll();
    struct Known {
        QString event;
        QDate done;
    };
    // Findings carry neither event nor Done nor state, so the finished records are gathered by
    // number first and each defect looks its own up.
    QHash<int, Known> finished;
    for (m_inspections.first(); !m_inspections.eof(); m_inspections.next())
        if (m_inspections.text(fields::State) == states::Finished)
            finished.insert(m_inspections.integer(fields::Record),
                            {m_inspections.text(fields::Event), m_inspections.date(fields::Done)});
    const QDate today = m_clock.today();
    QList<OpenDefect> list;
    // Only the defects are walked, on their index.
    m_findings.setIndexName(indexes::Result);
    const bool any = m_findings.findKey({results::Defect});
    for (; any && !m_findings.eof() && m_findings.text(fields::Result) == results::Defect;
         m_findings.next()) {
        if (!m_findings.isNull(fields::Closed))
            continue;
        const auto it = finished.constFind(m_findings.integer(fields::Record));
        if (it == finished.cend())
            continue; // a draft's, or left from a kill
        list.append({it.key(), m_findings.integer(fields::Key), it->event, it->done,
                     m_findings.text(fields::Object), m_findings.text(fields::Check),
                     m_findings.text(fields::Note), int(it->done.daysTo(today))});
    }
    // The other methods search Findings by record number, so this index must be back before they
    // run.
    m_findings.setIndexName(indexes::RecordKey);
    std::stable_sort(list.begin(), list.end(),
                     [](const OpenDefect& a, const OpenDefect& b) { return a.done < b.done; });
    return list;
}

// Test and change happen under one lock, so of two users closing the same defect the second gets
// AlreadyClosed and the first one's entries stay. Gone also comes up when the record was stored
// again, since its findings then have a new number.
InspectionBook::CloseOutcome InspectionBook::closeDefect(int record, int key, QDate closed,
                                                         const QString& note, const QString& by) {
    store::LockedWork work(m_findings);
    m_findings.refresh();
    if (!m_findings.findKey({record, key}))
        return CloseOutcome::Gone;
    if (!m_findings.isNull(fields::Closed))
        return CloseOutcome::AlreadyClosed;
    m_findings.edit();
    m_findings.setDate(fields::Closed, closed);
    m_findings.setText(fields::ClosedNote, note);
    m_findings.setText(fields::ClosedBy, by);
    m_findings.post();
    work.commit();
    return CloseOutcome::Closed;
}

} // namespace korvex::inspections
