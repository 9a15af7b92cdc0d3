// Inspection records across processes: the hold of an open record, two users closing one
// defect, and programs killed in the middle of Finish.
#include "helperprocess.h"
#include "inspectionfixture.h"
#include "inspections/recordfields.h"
#include "inspections/recordhold.h"

#include <QRandomGenerator>
#include <QThread>

using namespace korvex;
using namespace korvex::inspections;
using test::HelperProcess;

namespace {

class RecordsAcrossProcesses : public test::InspectionFixture {};

TEST_F(RecordsAcrossProcesses, TheHoldOfAnOpenRecordNamesItsHolderAndEndsWithItsProcess) {
    const qint64 occ = addOccurrence("Fire doors", QDate(2027, 3, 1));
    book(); // the tables
    auto other = std::make_unique<HelperProcess>(
        test::buildPath(INSPECTION_WORKER),
        QStringList{"hold", databases, QString::number(occ), "Anna Berg"});
    ASSERT_EQ(other->readLine(), "HELD");
    RecordHold hold;
    ASSERT_EQ(hold.take(databases, occ, "Bo Ek"), RecordHold::Outcome::HeldElsewhere);
    EXPECT_EQ(heldByMessage(hold.holder()),
              "The inspection record of this occurrence is open for Anna Berg.");
    other->kill();
    other.reset();
    EXPECT_EQ(hold.take(databases, occ, "Bo Ek"), RecordHold::Outcome::Held)
        << "a killed holder leaves nothing held";

    HelperProcess third(test::buildPath(INSPECTION_WORKER),
                        {"hold", databases, QString::number(occ), "Cy"});
    EXPECT_EQ(third.readLine(), "BUSY Bo Ek");
}

TEST_F(RecordsAcrossProcesses, TwoUsersClosingOneDefectCloseItOnce) {
    InspectionRecord rec = begun(addOccurrence("Fire doors", QDate(2027, 3, 1)));
    rec.findings[0].result = results::Defect;
    book().finish(rec);
    const QStringList args{"close", databases, QString::number(rec.record), "1"};
    HelperProcess a(test::buildPath(INSPECTION_WORKER), args + QStringList{"Anna"});
    HelperProcess b(test::buildPath(INSPECTION_WORKER), args + QStringList{"Bo"});
    ASSERT_EQ(a.readLine(), "READY");
    ASSERT_EQ(b.readLine(), "READY");
    a.tell();
    b.tell();
    QStringList outcomes{a.readLine(), b.readLine()};
    outcomes.sort();
    EXPECT_EQ(outcomes, (QStringList{"ALREADY", "CLOSED"}));
    const Finding f = book().record(rec.record)->findings[0];
    EXPECT_TRUE(f.closedBy == "Anna" || f.closedBy == "Bo");
    EXPECT_TRUE(book().openDefects().isEmpty());
}

// Kills at random moments of Finish: every record is found whole, as last stored, and a
// finished record's occurrence gets its Finished date at the next open at the latest.
TEST_F(RecordsAcrossProcesses, AKillDuringFinishLeavesEveryRecordWholeAndFinishedIsHealed) {
    const quint32 seed = qEnvironmentVariableIsSet("KORVEX_KILL_SEED")
                             ? quint32(qEnvironmentVariableIntValue("KORVEX_KILL_SEED"))
                             : QRandomGenerator::global()->generate();
    std::cout << "KORVEX_KILL_SEED=" << seed << std::endl;
    QRandomGenerator random(seed);
    QList<qint64> rows;
    for (int i = 0; i < 400; ++i)
        rows.append(addOccurrence(QStringLiteral("Event %1").arg(i), QDate(2027, 3, 1)));
    book(); // the tables, before the workers
    qint64 next = rows.first();
    int kills = 0;
    while (kills < 12 && next <= rows.last()) {
        HelperProcess w(
            test::buildPath(INSPECTION_WORKER),
            {"finish", databases, lists, QString::number(next), QString::number(rows.last())});
        // The first record shows that the worker runs; the kill comes somewhere after it.
        const QString first = w.readLine();
        ASSERT_TRUE(first.startsWith("FINISHED")) << first.toStdString();
        QThread::usleep(random.bounded(20000));
        w.kill();
        ++kills;

        InspectionBook after(databases, clock);
        after.healFinished();
        // Each occurrence once finished has its record, whole, and each record its Finished.
        for (const qint64 row : rows) {
            const auto rec = after.recordOf(row);
            schedule.refresh();
            schedule.gotoBookmark(row);
            const QDate finished = schedule.date(scheduling::fields::Finished);
            if (!rec) {
                EXPECT_FALSE(finished.isValid()) << "row " << row;
                continue;
            }
            EXPECT_EQ(rec->findings.size(), 3) << "row " << row;
            for (const Finding& f : rec->findings)
                EXPECT_EQ(f.result, results::OK) << "row " << row;
            if (rec->finished()) {
                EXPECT_EQ(finished, QDate(2027, 3, 5)) << "row " << row;
            }
            next = std::max(next, row + 1);
        }
    }
    EXPECT_GE(kills, 1);
}

} // namespace
