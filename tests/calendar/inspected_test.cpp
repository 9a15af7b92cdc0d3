// The calendar and the inspection records: a finished record's line in its occurrence's
// description, and reminders before every occurrence not yet finished.
#include "calendarfixture.h"
#include "inspections/recordfields.h"
#include "inspections/records.h"

#include <QFile>

namespace korvex::test {
namespace {

using inspections::Finding;
using inspections::InspectionRecord;

// Records on the folder as Korvex stores them.
InspectionRecord recordOf(qint64 row, const QString& event, const QStringList& results) {
    InspectionRecord rec;
    rec.occurrence = row;
    rec.event = event;
    rec.start = QDate(2027, 3, 1);
    rec.checklist = QStringLiteral("Pumps");
    rec.inspector = QStringLiteral("Anna Berg");
    rec.done = QDate(2027, 3, 5);
    for (const QString& result : results) {
        Finding f;
        // Keys count from 1 in the order of the results, so the second result has key 2;
        // closeDefect is given such a key below.
        f.key = int(rec.findings.size()) + 1;
        f.object = QStringLiteral("Pump");
        f.result = result;
        rec.findings.append(f);
    }
    return rec;
}

TEST_F(CalendarTest, AFinishedRecordIsToldInItsOccurrencesDescription) {
    const qint64 finished = addRow(app, {QDate(2027, 3, 1), QStringLiteral("Pumps")});
    const qint64 drafted = addRow(app, {QDate(2027, 3, 1), QStringLiteral("Fans")});
    const qint64 closed = addRow(app, {QDate(2027, 3, 1), QStringLiteral("Doors")});
    inspections::InspectionBook book(app + QStringLiteral("/Databases"), clock);
    QStringList results(12, QStringLiteral("OK"));
    // The append happens inside the call, so the record gets 13 findings, twelve OK and one
    // Defect, which the description must sum up as "12 OK, 1 defect open".
    InspectionRecord rec = recordOf(finished, QStringLiteral("Pumps"), results << "Defect");
    book.finish(rec);
    InspectionRecord draft = recordOf(drafted, QStringLiteral("Fans"), {"OK"});
    // Saved but not finished: the expected description of Fans has neither a Finished nor an
    // Inspected line, though the draft has a done date and a result.
    book.saveDraft(draft);
    InspectionRecord other = recordOf(closed, QStringLiteral("Doors"), {"OK", "Defect", "N/A"});
    // Without an inspector the line must drop the whole " by ..." part and read "Inspected
    // 2027-03-05:".
    other.inspector.clear();
    book.finish(other);
    // Key 2 is the Defect among OK, Defect and N/A, so it is counted as put right and no longer as
    // open. recordOf sets no record number, so it is read from the record after finish.
    book.closeDefect(other.record, 2, QDate(2027, 3, 6), QString(), QStringLiteral("Bo"));

    const IcsFile ics = write();
    EXPECT_EQ(ics.event(QStringLiteral("Pumps"))[QStringLiteral("DESCRIPTION")],
              QStringLiteral("Checklist: Pumps\nDuration: 1 day\nFinished: 2027-03-05\n"
                             "Inspected 2027-03-05 by Anna Berg: 12 OK, 1 defect open"));
    EXPECT_EQ(ics.event(QStringLiteral("Fans"))[QStringLiteral("DESCRIPTION")],
              QStringLiteral("Checklist: Pumps\nDuration: 1 day"));
    EXPECT_EQ(ics.event(QStringLiteral("Doors"))[QStringLiteral("DESCRIPTION")],
              QStringLiteral("Checklist: Pumps\nDuration: 1 day\nFinished: 2027-03-05\n"
                             "Inspected 2027-03-05: 1 OK, 1 N/A, 1 defect put right"));
}

TEST_F(CalendarTest, AFolderWithoutInspectionRecordsIsWrittenAsAlwaysAndGetsNoTables) {
    addRow(app, {QDate(2027, 3, 1), QStringLiteral("Pumps")});
    const IcsFile ics = write();
    EXPECT_EQ(ics.events.size(), 1);
    // An export only reads, so looking for inspection records must not create their tables in a
    // folder that has none.
    EXPECT_FALSE(QFile::exists(app + QStringLiteral("/Databases/Inspections.DAT")));
    EXPECT_FALSE(QFile::exists(app + QStringLiteral("/Databases/Findings.DAT")));
}

TEST_F(CalendarTest, RemindGivesEveryUnfinishedOccurrenceAnAlarmDaysBeforeItsStart) {
    addRow(app, {QDate(2025, 6, 2), QStringLiteral("Pumps")});
    addRow(app, {QDate(2025, 6, 9), QStringLiteral("Pumps")});
    // Only this row carries a second date, 2025-05-03, which marks it as finished. Three rows
    // therefore give two alarms.
    addRow(app, {QDate(2025, 5, 2), QStringLiteral("Fans"), QStringLiteral("F"), 1,
                 QStringLiteral("Day"), QDate(2025, 5, 3)});
    calendar::ExportRequest r = request();
    r.remindDays = 3;
    calendar::exportCalendar(r, clock);
    const IcsFile ics = readIcsFile(output());
    ASSERT_TRUE(ics.complete);
    // END:VEVENT is part of the pattern, so the alarm must also be the last thing in its event.
    // Both unfinished rows are Pumps, so one pattern fits both.
    const QList<QByteArray> alarm{"BEGIN:VALARM", "ACTION:DISPLAY", "DESCRIPTION:Pumps",
                                  "TRIGGER:-P3D", "END:VALARM",     "END:VEVENT"};
    int alarms = 0;
    // Works on the physical lines because the reader keeps no separate component for an alarm;
    // their CR is already cut off, so whole lines compare equal.
    for (qsizetype i = 0; i < ics.physicalLines.size(); ++i)
        if (ics.physicalLines[i] == "BEGIN:VALARM") {
            ++alarms;
            EXPECT_EQ(ics.physicalLines.mid(i, alarm.size()), alarm);
        }
    EXPECT_EQ(alarms, 2) << "none for the finished occurrence";

    // -1 means no reminders, as 0 is a valid number of days. The export goes to the same output
    // again, so the alarms of the first one must be gone.
    r.remindDays = -1;
    calendar::exportCalendar(r, clock);
    EXPECT_FALSE(readIcsFile(output()).physicalLines.contains("BEGIN:VALARM"));
}

} // namespace
} // namespace korvex::test
