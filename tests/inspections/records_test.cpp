// The inspection records over real tables, without windows.
#include "fileup/updatetables.h"
#include "inspectionfixture.h"
#include "inspections/recordfields.h"
#include "inspections/recordhold.h"
#include "scripteddialogs.h"

#include <QFile>

using namespace korvex;
using namespace korvex::inspections;
using test::InspectionFixture;

namespace {

// The occurrence most tests use starts on March1. Today has to agree with the fixture's clock,
// since begin() is expected to date a new record with it.
const QDate March1(2027, 3, 1);
const QDate Today(2027, 3, 5);

class Records : public InspectionFixture {};

TEST_F(Records, BeginCopiesTheOccurrenceAndTheItemsWithRunningNumbers) {
    const qint64 occ = addOccurrence("Fire doors", March1);
    QString error;
    const auto rec = book().begin(occ, lists, &error);
    ASSERT_TRUE(rec) << error.toStdString();
    EXPECT_EQ(rec->event, "Fire doors");
    EXPECT_EQ(rec->start, March1);
    EXPECT_EQ(rec->checklist, "Doors");
    EXPECT_EQ(rec->done, Today);
    // Number 0 marks a record that has not been stored; saveDraft() and finish() give it a real
    // one.
    EXPECT_EQ(rec->record, 0);
    ASSERT_EQ(rec->findings.size(), 3);
    // Keys count from 1 and list positions from 0, so findings[1] carries key 2. closeDefect()
    // later finds a finding by this key.
    EXPECT_EQ(rec->findings[1].key, 2);
    EXPECT_EQ(rec->findings[1].object, "Door 2");
    EXPECT_EQ(rec->findings[1].check, "Seal whole");
    EXPECT_EQ(rec->withoutResult(), 3);
    EXPECT_FALSE(book().recordOf(occ)) << "begun is not stored";
}

// One way in which begin() must refuse: the checklist that the occurrence names and the text the
// user has to see.
struct BeginFault {
    const char* name;
    const char* checklist;
    const char* message; // a part of the message
};
class BeginFaults : public InspectionFixture, public ::testing::WithParamInterface<BeginFault> {};

TEST_P(BeginFaults, GiveAClearMessageAndNoRecord) {
    // The empty and the unreadable list are written for every case; the parameter only decides
    // which name the occurrence carries. "Ladders" is never written, which makes it the missing
    // one.
    writeList("Empty", {});
    QFile bad(lists + "/Broken.DAT");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("this is no table");
    bad.close();
    const qint64 occ = addOccurrence("Fire doors", March1, GetParam().checklist);
    QString error;
    EXPECT_FALSE(book().begin(occ, lists, &error));
    EXPECT_TRUE(error.contains(GetParam().message)) << error.toStdString();
    // A refused begin must leave nothing behind in the tables either.
    EXPECT_TRUE(book().history("Fire doors").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BeginFaults,
    ::testing::Values(BeginFault{"NoChecklist", "", "has no checklist"},
                      BeginFault{"Missing", "Ladders", "The checklist 'Ladders' does not exist"},
                      BeginFault{"Unreadable", "Broken", "The checklist 'Broken' cannot be read"},
                      BeginFault{"NoItems", "Empty", "The checklist 'Empty' has no items."}),
    [](const auto& param) { return std::string(param.param.name); });

// The row goes away while its number is still in the caller's hands, as when another user deletes
// it between listing and opening.
TEST_F(Records, BeginOnAnOccurrenceDeletedMeanwhileSaysSo) {
    const qint64 occ = addOccurrence("Fire doors", March1);
    schedule.gotoBookmark(occ);
    schedule.remove();
    QString error;
    EXPECT_FALSE(book().begin(occ, lists, &error));
    EXPECT_EQ(error, "This occurrence was deleted by another user.");
}

// saveDraft() writes the new number back into rec, so the same object can be stored again. The
// second store replaces the first under a higher number, and neither the old number nor its
// findings may remain.
TEST_F(Records, ADraftComesBackAsStoredAndEachStoreLeavesOneSetOfFindings) {
    const qint64 occ = addOccurrence("Fire doors", March1);
    InspectionRecord rec = begun(occ);
    rec.findings[0].result = results::OK;
    // A line break inside a note has to survive the table.
    rec.findings[0].note = "Fine\nreally";
    rec.remarks = "Wet floor";
    book().saveDraft(rec);
    const int first = rec.record;
    EXPECT_GT(first, 0);
    EXPECT_EQ(rec.state, states::Draft);
    rec.findings[2].result = results::Defect;
    book().saveDraft(rec);
    EXPECT_GT(rec.record, first) << "each store takes a new number";

    // Another program's view.
    InspectionBook other(databases, clock);
    // A second book on the same folder has to read the tables, so this shows what was really
    // stored and not what the first book remembers.
    const auto again = other.recordOf(occ);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->findings, rec.findings);
    EXPECT_EQ(again->remarks, "Wet floor");
    EXPECT_EQ(again->inspector, "Anna Berg");
    EXPECT_FALSE(other.record(first)) << "the old number is no record";

    // Counted in the raw table, past the book. Two stores of three findings would leave 6 rows if
    // the first set were not removed.
    store::Table findings;
    findings.setDatabaseName(databases);
    findings.setTableName(tables::Findings);
    findings.open();
    EXPECT_EQ(findings.recordCount(), 3);
}

// What happens between beginning and finishing a record, and what finish() must then report about
// the occurrence.
struct FinishCase {
    const char* name;
    bool allResults;
    bool finishedAlready;
    bool occurrenceDeleted;
    bool checklistChanged;
    FinishOutcome outcome;
};
class FinishCases : public InspectionFixture, public ::testing::WithParamInterface<FinishCase> {};

// finish() has two effects, and the cases keep them apart. The record is stored in each of them,
// while the occurrence gets its finished date only if it still exists and has none. The outcome
// tells which of these happened to the occurrence.
TEST_P(FinishCases, StoreTheRecordAndFinishTheOccurrenceOnlyWhenEmpty) {
    const FinishCase& c = GetParam();
    // Differs from Today, so a finished date that was overwritten can be told from one that was
    // kept.
    const QDate earlier(2027, 3, 2);
    const qint64 occ =
        addOccurrence("Fire doors", March1, "Doors", c.finishedAlready ? earlier : QDate());
    // Begun before the checklist is rewritten or the occurrence removed. The record holds its own
    // copies, and those must be what gets stored.
    InspectionRecord rec = begun(occ);
    rec.findings[0].result = results::OK;
    rec.findings[1].result = results::Defect;
    if (c.allResults)
        rec.findings[2].result = results::NA;
    if (c.checklistChanged)
        writeList("Doors", {{"Gate", "Hinges"}});
    if (c.occurrenceDeleted) {
        schedule.gotoBookmark(occ);
        schedule.remove();
    }
    // Two of the three findings have a result by now, so one is missing unless the case sets the
    // last. finish() accepts a record with a missing result.
    EXPECT_EQ(rec.withoutResult(), c.allResults ? 0 : 1);
    EXPECT_EQ(book().finish(rec), c.outcome);

    const auto stored = book().record(rec.record);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->state, states::Finished);
    EXPECT_EQ(stored->findings, rec.findings) << "what was begun is what is kept";
    EXPECT_EQ(stored->event, "Fire doors");
    EXPECT_EQ(stored->start, March1);
    // With the occurrence deleted there is no row left to read a finished date from.
    if (!c.occurrenceDeleted) {
        EXPECT_EQ(finishedOf(occ), c.finishedAlready ? earlier : Today);
    }
}

// SomeMissing and ChecklistChanged expect the same outcome as AllResults, since neither touches
// the occurrence. Only a finished date already there or a missing row changes the answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinishCases,
    ::testing::Values(
        FinishCase{"AllResults", true, false, false, false, FinishOutcome::Written},
        FinishCase{"SomeMissing", false, false, false, false, FinishOutcome::Written},
        FinishCase{"FinishedAlreadySet", true, true, false, false, FinishOutcome::AlreadySet},
        FinishCase{"OccurrenceDeleted", true, false, true, false, FinishOutcome::OccurrenceGone},
        FinishCase{"ChecklistChanged", true, false, false, true, FinishOutcome::Written}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Records, AFinishedRecordIsNeverDiscardedAndADiscardedNumberNeverComesAgain) {
    const qint64 a = addOccurrence("Fire doors", March1);
    const qint64 b = addOccurrence("Fire doors", QDate(2027, 6, 1));
    InspectionRecord finished = begun(a);
    book().finish(finished);
    // finish() has set the state in this very object, and discardDraft() must refuse it and leave
    // the stored record in place.
    EXPECT_FALSE(book().discardDraft(finished));
    EXPECT_TRUE(book().record(finished.record));

    InspectionRecord draft = begun(b);
    book().saveDraft(draft);
    const int discarded = draft.record;
    EXPECT_TRUE(book().discardDraft(draft));
    EXPECT_FALSE(book().recordOf(b));
    InspectionRecord next = begun(b);
    book().saveDraft(next);
    // The discarded draft had the highest number so far. Taking the highest number still in the
    // table plus one would hand it out again, so the book has to remember numbers beyond the rows
    // it keeps.
    EXPECT_GT(next.record, discarded);
}

TEST_F(Records, AFinishedRecordWhoseOccurrenceLacksFinishedIsHealed) {
    const qint64 occ = addOccurrence("Fire doors", March1);
    InspectionRecord rec = begun(occ);
    // One day before Today, so the healed date shows that it comes from the record and not from
    // the clock.
    rec.done = QDate(2027, 3, 4);
    book().finish(rec);
    // As a kill after the record was stored leaves it.
    schedule.refresh();
    schedule.gotoBookmark(occ);
    schedule.edit();
    schedule.clear(scheduling::fields::Finished);
    schedule.post();

    // A fresh book stands for the next start of the program. Its first healing repairs the one
    // occurrence and the second finds nothing to do, so healing can be repeated without harm.
    InspectionBook next(databases, clock);
    EXPECT_EQ(next.healFinished(), 1);
    EXPECT_EQ(finishedOf(occ), QDate(2027, 3, 4));
    EXPECT_EQ(next.healFinished(), 0);
}

TEST_F(Records, FindingsNoRecordCarriesAreNeverShown) {
    const qint64 occ = addOccurrence("Fire doors", March1);
    InspectionRecord rec = begun(occ);
    rec.findings[1].result = results::Defect;
    book().finish(rec);
    // As a kill between the findings and the record's row leaves them.
    store::Table findings;
    findings.setDatabaseName(databases);
    findings.setTableName(tables::Findings);
    findings.open();
    findings.append();
    // The number the next record would have taken. It has a finding but no row among the records.
    findings.setInteger(fields::Record, rec.record + 1);
    findings.setInteger(fields::Key, 1);
    findings.setText(fields::Result, results::Defect);
    findings.post();

    // Only the stored record's own defect counts. The stray row is a defect too and would make
    // this 2 if findings were read without looking for their record.
    EXPECT_EQ(book().openDefects().size(), 1);
    EXPECT_EQ(book().history("Fire doors").size(), 1);
    InspectionRecord other = begun(addOccurrence("Fire doors", QDate(2027, 6, 1)));
    book().saveDraft(other);
    // New numbers must also pass those found among the findings. If the record is 1 and the stray
    // finding 2, the next is at least 3; taking 2 would give the new record a finding that is not
    // its own.
    EXPECT_GT(other.record, rec.record + 1) << "a number left by a kill is not taken again";
}

// Six occurrences around Today, 5 March, are added out of date order for the start date to sort. C
// starts exactly 30 days ahead and is still due. F starts in September and is due as well; it is
// the one with a draft.
TEST_F(Records, TheListChoosesDueAllOrFinishedByStartDate) {
    const qint64 overdue = addOccurrence("A", QDate(2027, 1, 1));
    const qint64 begunOcc = addOccurrence("B", QDate(2027, 3, 3));
    const qint64 soon = addOccurrence("C", QDate(2027, 4, 4));
    const qint64 later = addOccurrence("D", QDate(2027, 4, 5));
    const qint64 done = addOccurrence("E", QDate(2027, 2, 1), "Doors", QDate(2027, 2, 2));
    const qint64 drafted = addOccurrence("F", QDate(2027, 9, 1));
    InspectionRecord draft = begun(drafted);
    book().saveDraft(draft);
    InspectionRecord fin = begun(later);
    // Finishing the record also sets the finished date of D, which moves it from the due
    // occurrences to the finished ones.
    book().finish(fin);

    auto occurrencesOf = [&](Choice c) {
        QList<qint64> rows;
        for (const OccurrenceLine& l : book().occurrences(c))
            rows.append(l.occurrence);
        return rows;
    };
    EXPECT_EQ(occurrencesOf(Choice::Due), (QList<qint64>{overdue, begunOcc, soon, drafted}));
    // By start date: A 1 January, E 1 February, B 3 March, C 4 April, D 5 April, F 1 September.
    // The indexes into all below rely on this order.
    EXPECT_EQ(occurrencesOf(Choice::All),
              (QList<qint64>{overdue, done, begunOcc, soon, later, drafted}));
    EXPECT_EQ(occurrencesOf(Choice::Finished), (QList<qint64>{done, later}));

    const QList<OccurrenceLine> all = book().occurrences(Choice::All);
    EXPECT_EQ(all[0].state, scheduling::BarState::Overdue);
    // B runs from 3 to 10 March, so Today lies inside it.
    EXPECT_EQ(all[2].state, scheduling::BarState::Actualized);
    EXPECT_EQ(all[2].end, QDate(2027, 3, 10));
    // D has both a finished record and a finished date. The two are separate values: recordState
    // comes from the record, state describes the occurrence.
    EXPECT_EQ(all[4].recordState, states::Finished);
    EXPECT_EQ(all[4].state, scheduling::BarState::Finished);
    EXPECT_EQ(all[5].recordState, states::Draft);
}

// An occurrence's number alone does not identify it, because the database may give it to a new
// row. Number and start are the same here and only the event differs, so the event has to be part
// of the match.
TEST_F(Records, AnotherOccurrenceUnderAReusedRowIsNotTheRecordsOccurrence) {
    const qint64 occ = addOccurrence("Fire doors", March1);
    InspectionRecord rec = begun(occ);
    book().finish(rec);
    schedule.gotoBookmark(occ);
    schedule.remove();
    const qint64 again = addOccurrence("Pumps", March1); // SQLite gives the last row's number again
    ASSERT_EQ(again, occ);
    EXPECT_FALSE(book().recordOf(again));
    EXPECT_TRUE(book().occurrences(Choice::All)[0].recordState.isEmpty());
    // Matching by number alone would take "Pumps" for the occurrence of the finished record and
    // write a finished date into it.
    EXPECT_EQ(book().healFinished(), 0);
    EXPECT_TRUE(book().record(rec.record)) << "the record of a deleted occurrence stays";
}

TEST_F(Records, HistoryCountsResultsNewestFirst) {
    InspectionRecord old = begun(addOccurrence("Fire doors", QDate(2026, 3, 1)));
    // finish() keeps a done date set by hand, and the history line below must show it.
    old.done = QDate(2026, 3, 2);
    old.findings[0].result = results::Defect;
    old.findings[1].result = results::Defect;
    old.findings[2].result = results::OK;
    book().finish(old);
    // Key 1 is findings[0]. Closing it leaves its result a defect, so the history still counts 2
    // defects but only 1 open.
    ASSERT_EQ(book().closeDefect(old.record, 1, QDate(2026, 4, 1), "New closer", "Bo Ek"),
              InspectionBook::CloseOutcome::Closed);
    InspectionRecord recent = begun(addOccurrence("Fire doors", March1));
    recent.findings[0].result = results::NA;
    // A draft belongs to the history too, and the later inspection has to come first.
    book().saveDraft(recent);
    begun(addOccurrence("Pumps", March1)); // another event, never stored

    const QList<HistoryLine> h = book().history("Fire doors");
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h[0].record, recent.record);
    EXPECT_EQ(h[0].state, states::Draft);
    EXPECT_EQ(h[0].notApplicable, 1);
    EXPECT_EQ(h[1].done, QDate(2026, 3, 2));
    EXPECT_EQ(h[1].inspector, "Anna Berg");
    EXPECT_EQ(h[1].ok, 1);
    EXPECT_EQ(h[1].defects, 2);
    EXPECT_EQ(h[1].open, 1);
}

// The newer record is stored first, so neither storage order nor record number gives the expected
// order; it has to come from the dates. The draft's defect must stay out until its record is
// finished.
TEST_F(Records, OpenDefectsOfFinishedRecordsOldestFirstAndClosedOnce) {
    InspectionRecord newer = begun(addOccurrence("Pumps", March1));
    newer.findings[2].result = results::Defect;
    newer.findings[2].note = "Sign gone";
    book().finish(newer);
    InspectionRecord older = begun(addOccurrence("Fire doors", QDate(2027, 1, 1)));
    older.done = QDate(2027, 1, 3);
    older.findings[0].result = results::Defect;
    book().finish(older);
    InspectionRecord draft = begun(addOccurrence("Ladders", March1));
    draft.findings[0].result = results::Defect;
    book().saveDraft(draft);

    QList<OpenDefect> open = book().openDefects();
    ASSERT_EQ(open.size(), 2);
    EXPECT_EQ(open[0].event, "Fire doors");
    // From 3 January to 5 March: 28 days to the end of January, 28 in February and 5 in March make
    // 61.
    EXPECT_EQ(open[0].daysOpen, 61);
    EXPECT_EQ(open[1].object, "Door 3");
    EXPECT_EQ(open[1].note, "Sign gone");
    EXPECT_EQ(open[1].daysOpen, 0);

    // Plays another user who closes the same defect a moment later. The second close must report
    // that it came too late and change nothing; key 99 belongs to no finding and is reported as
    // gone.
    InspectionBook second(databases, clock);
    EXPECT_EQ(book().closeDefect(open[1].record, open[1].key, Today, "Sign put up", "Bo Ek"),
              InspectionBook::CloseOutcome::Closed);
    EXPECT_EQ(second.closeDefect(open[1].record, open[1].key, Today, "Also", "Cy"),
              InspectionBook::CloseOutcome::AlreadyClosed);
    EXPECT_EQ(second.closeDefect(open[1].record, 99, Today, "", "Cy"),
              InspectionBook::CloseOutcome::Gone);
    // The first closer's date, note and name are still there after the second attempt.
    const Finding closed = book().record(newer.record)->findings[2];
    EXPECT_EQ(closed.closed, Today);
    EXPECT_EQ(closed.closedNote, "Sign put up");
    EXPECT_EQ(closed.closedBy, "Bo Ek");
    EXPECT_EQ(book().openDefects().size(), 1);
}

TEST_F(Records, TheTablesAreMadeOnFirstUseAndAFolderWithoutThemHasNoRecords) {
    // Checked before anything asks for the book, because using the book is what makes the tables.
    EXPECT_FALSE(QFile::exists(databases + "/Inspections.DAT"));
    addOccurrence("Fire doors", March1);
    EXPECT_TRUE(book().history("Fire doors").isEmpty());
    EXPECT_TRUE(QFile::exists(databases + "/Inspections.DAT"));
    EXPECT_TRUE(QFile::exists(databases + "/Findings.DAT"));
}

TEST_F(Records, ARecordOpenInOneHoldIsHeldElsewhereWithTheHoldersName) {
    book(); // the tables
    // Two holds on one folder stand for two running programs. A hold is for one occurrence, and a
    // refused take() leaves the holder's name to be read for the message.
    inspections::RecordHold first, second;
    ASSERT_EQ(first.take(databases, 7, "Anna Berg"), RecordHold::Outcome::Held);
    EXPECT_EQ(second.take(databases, 7, "Bo Ek"), RecordHold::Outcome::HeldElsewhere);
    EXPECT_EQ(heldByMessage(second.holder()),
              "The inspection record of this occurrence is open for Anna Berg.");
    EXPECT_EQ(second.take(databases, 8, "Bo Ek"), RecordHold::Outcome::Held)
        << "another occurrence is free";
    first.release();
    // The second hold has 8 at this point and may ask for 7 without a release in between.
    EXPECT_EQ(second.take(databases, 7, "Bo Ek"), RecordHold::Outcome::Held);
}

struct KeyCase {
    QChar key;
    // Three answers in one: a text sets that result, an empty text clears it, and nullopt means
    // that the key does nothing. Space and 'x' differ only in this.
    std::optional<QString> result;
};
class ResultKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ResultKeys, SetOrClearTheResult) {
    EXPECT_EQ(resultForKey(GetParam().key), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Keys, ResultKeys,
                         ::testing::Values(KeyCase{'O', QString("OK")}, KeyCase{'o', QString("OK")},
                                           KeyCase{'D', QString("Defect")},
                                           KeyCase{'n', QString("N/A")}, KeyCase{' ', QString()},
                                           KeyCase{'x', std::nullopt}));

// An empty result is one of the steps, so four clicks lead from empty through the three results
// back to empty.
TEST(ResultClicks, CycleThroughEveryResult) {
    QString r;
    QStringList seen;
    for (int i = 0; i < 4; ++i)
        seen << (r = nextResult(r));
    EXPECT_EQ(seen, (QStringList{"OK", "Defect", "N/A", ""}));
}

} // namespace

namespace {

// KorvexFileup on a folder with the records: they are current tables and stay as they were.
TEST_F(Records, TheUpdaterLeavesTheRecordsAsTheyAre) {
    InspectionRecord rec = begun(addOccurrence("Fire doors", March1));
    rec.findings[0].result = results::Defect;
    book().finish(rec);
    // Collects what the updater would show. Tables it regards as current must cause no message at
    // all.
    test::ScriptedDialogs dialogs;
    EXPECT_TRUE(fileup::UpdateTables(databases, dialogs));
    EXPECT_TRUE(dialogs.shown.isEmpty());
    const auto again = book().record(rec.record);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->findings, rec.findings);
}

} // namespace
