#pragma once

#include "scheduling/barstate.h"
#include "store/table.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace korvex::platform {
class Clock;
}

namespace korvex::inspections {

// One checklist item of a record and what was found on it.
struct Finding {
    int key = 0; // running number, from 1
    QString object;
    QString check;
    QString result; // "OK", "Defect", "N/A" or empty for not yet
    QString note;
    QDate closed; // the day a defect was put right
    QString closedNote;
    QString closedBy;
    bool operator==(const Finding&) const = default;
};

// A record with its findings, as stored or as being typed.
struct InspectionRecord {
    int record = 0;        // 0 until first stored
    qint64 occurrence = 0; // the occurrence's row in Schedule
    QString event;
    QDate start;
    QString checklist;
    QString inspector;
    QDate done;
    QString state; // "Draft" or "Finished"; empty until first stored
    QString remarks;
    QString stored; // yyyy-MM-dd hh:mm:ss of the last store
    QList<Finding> findings;

    bool finished() const;
    int withoutResult() const;
};

// A line of the occurrence list.
struct OccurrenceLine {
    qint64 occurrence = 0;
    QString event;
    QDate start;
    QDate end;
    QDate finished;
    scheduling::BarState state = scheduling::BarState::Coming;
    QString recordState; // the record's state, empty without a record
};

enum class Choice { Due, All, Finished };

// A line of the history of an event.
struct HistoryLine {
    int record = 0;
    QDate done;
    QString inspector;
    QString state;
    int ok = 0, defects = 0, notApplicable = 0, open = 0;
};

// A defect not yet put right.
struct OpenDefect {
    int record = 0;
    int key = 0;
    QString event;
    QDate done;
    QString object;
    QString check;
    QString note;
    int daysOpen = 0;
};

// What Finish did with the occurrence's Finished date.
enum class FinishOutcome { Written, AlreadySet, OccurrenceGone };

// The inspection records of one application folder: the tables Inspections and Findings in the
// Databases folder, made on first use and opened shared beside Schedule. A record and its
// findings are stored so that a reader, or a program killed at any moment, finds the record as
// it was last stored: its findings are written under a new record number first, then the
// record's row takes that number in one step, then the old findings go. Findings whose number no
// record carries are left from such a kill and are never shown. Every failure throws
// store::DbError.
class InspectionBook {
public:
    InspectionBook(const QString& databasesFolder, const platform::Clock& clock);
    ~InspectionBook();
    InspectionBook(const InspectionBook&) = delete;
    InspectionBook& operator=(const InspectionBook&) = delete;

    const QString& databasesFolder() const { return m_folder; }

    // Writes Done into the Finished of every occurrence whose finished record it lacks (a
    // program killed during Finish). Returns how many it wrote.
    int healFinished();

    // The occurrences chosen, by start date: Due (overdue, begun, starting within 30 days, or
    // with a draft), All, or Finished (a Finished date or a finished record).
    QList<OccurrenceLine> occurrences(Choice choice);

    // The record of an occurrence, stored, if it has one.
    std::optional<InspectionRecord> recordOf(qint64 occurrence);
    std::optional<InspectionRecord> record(int number);

    // A new record of an occurrence with the items of its checklist, not stored. Null, with
    // error set, when the occurrence is gone or the checklist is missing, unreadable or empty.
    std::optional<InspectionRecord> begin(qint64 occurrence, const QString& standardLists,
                                          QString* error);

    // Stores the record as a draft. The record's number and Stored change.
    void saveDraft(InspectionRecord& rec);
    // Removes a draft and its findings; a finished record is never removed (false).
    bool discardDraft(const InspectionRecord& rec);
    // Stores the record as Finished, then writes Done into its occurrence's Finished when that
    // is empty.
    FinishOutcome finish(InspectionRecord& rec);

    // The end date of a record's occurrence; null when the occurrence is gone.
    QDate occurrenceEnd(const InspectionRecord& rec);

    // Every record of an event, newest first.
    QList<HistoryLine> history(const QString& event);
    // Every defect of a finished record not put right, oldest first.
    QList<OpenDefect> openDefects();

    enum class CloseOutcome { Closed, AlreadyClosed, Gone };
    // Closes a defect of a finished record.
    CloseOutcome closeDefect(int record, int key, QDate closed, const QString& note,
                             const QString& by);

private:
    void store(InspectionRecord& rec, const QString& state);
    int nextNumber();
    void removeFindings(int number);
    bool gotoOccurrence(qint64 occurrence, const QString& event);
    InspectionRecord readRecordRow();
    QList<Finding> readFindings(int number);
    void refreshAll();

    QString m_folder;
    const platform::Clock& m_clock;
    store::Table m_schedule;
    store::Table m_inspections;
    store::Table m_findings;
};

// The layouts of the two tables.
store::TableDefs inspectionsLayout();
store::TableDefs findingsLayout();

// Result after a key typed in the Result column: O, D, N set, Space clears; other keys none.
std::optional<QString> resultForKey(QChar key);
// Result after a click: empty, OK, Defect, N/A and round again.
QString nextResult(const QString& result);

} // namespace korvex::inspections
