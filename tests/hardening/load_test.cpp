// Several instances at once: three workers append series, edit and delete their occurrences
// and walk the chart on one Schedule, while two more open and close one checklist
// exclusively. At the end Schedule holds exactly what the workers' logs say they stored,
// every refusal was the store's lock error, every worker progressed and none hung.

#include "hardeningfixture.h"
#include "scheduling/scheduletable.h"
#include "store/errors.h"

#include <QDir>
#include <cstdio>

using namespace korvex;
using namespace korvex::test;

namespace {

constexpr int RunMs = 4000;
constexpr int HangMarginMs = 30000; // far beyond any lock wait; only a hang takes this long

struct Held {
    qint64 from;
    qint64 to;
    int worker;
};

class Load : public AppFolderFixture {
protected:
    // Reads the end of every worker; false for one that did not end in its time and margin.
    QList<QStringList> logsOf(std::vector<std::unique_ptr<HelperProcess>>& workers) {
        QList<QStringList> logs;
        for (auto& w : workers) {
            EXPECT_TRUE(w->ended(RunMs + HangMarginMs)) << "a worker hung";
            w->kill(); // a no-op for one that ended
            logs.append(restOf(*w));
        }
        return logs;
    }

    static void expectLockRefusal(const QString& line) {
        const int code = line.section(' ', 2, 2).toInt();
        EXPECT_TRUE(code == store::ErrorCode::TableLocked || code == store::ErrorCode::TableInUse)
            << qPrintable(line);
    }
};

TEST_F(Load, WorkersOnOneScheduleAndOneListLoseNothing) {
    makeList(listPath("Shared.DAT"), {"Pump", "Valve", "Tank"});
    const QStringList names = {"A", "B", "C"};
    std::vector<std::unique_ptr<HelperProcess>> workers;
    for (int i = 0; i < names.size(); ++i)
        workers.push_back(worker({"load", folders.databases, names[i] + QLatin1Char('-'),
                                  QString::number(RunMs), QString::number(7 + i)}));
    // One holds the list briefly; the other longer than an open waits, so opens are refused.
    for (const char* hold : {"20", "1800"})
        workers.push_back(worker({"lists", listPath("Shared.DAT"), QString::number(RunMs), hold}));
    const QList<QStringList> logs = logsOf(workers);

    // Rows by event and start date with their Duration, as the logs say they must be.
    QMap<QPair<QString, QDate>, int> expected;
    for (int i = 0; i < names.size(); ++i) {
        int series = 0, conflicts = 0;
        for (const QString& line : logs[i]) {
            const QString event = line.section(' ', 1, 1);
            const QDate date = QDate::fromString(line.section(' ', 2, 2), Qt::ISODate);
            if (line.startsWith(QLatin1String("SERIES "))) {
                ++series;
                for (const QDate& d : seriesDates(event, line.section(' ', 2, 2).toInt()))
                    expected[{event, d}] = 1;
            } else if (line.startsWith(QLatin1String("EDIT "))) {
                expected[{event, date}] = line.section(' ', 3, 3).toInt();
            } else if (line.startsWith(QLatin1String("DELETE "))) {
                expected.remove({event, date});
            } else if (line.startsWith(QLatin1String("REFUSED "))) {
                ++conflicts;
                expectLockRefusal(line);
            } else if (!line.startsWith(QLatin1String("WALK ")) &&
                       !line.startsWith(QLatin1String("END "))) {
                ADD_FAILURE() << qPrintable(line);
            }
        }
        ASSERT_FALSE(logs[i].isEmpty());
        std::printf("Schedule worker %s: %s\n", qPrintable(names[i]),
                    qPrintable(logs[i].constLast()));
        EXPECT_TRUE(logs[i].constLast().startsWith(QLatin1String("END ")));
        EXPECT_GT(series, 0) << "worker " << qPrintable(names[i]) << " never got to write";
    }

    store::Table schedule;
    scheduling::openSchedule(schedule, folders.databases);
    QMap<QPair<QString, QDate>, int> stored;
    int duplicated = 0;
    for (schedule.first(); !schedule.eof(); schedule.next()) {
        const QPair<QString, QDate> key{schedule.text("Event"), schedule.date("Start date")};
        duplicated += stored.contains(key) ? 1 : 0;
        stored[key] = schedule.integer("Duration");
    }
    int lost = 0;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        lost += stored.contains(it.key()) ? 0 : 1;
    std::printf("Schedule: %d rows expected from the logs, %d stored, %d lost, %d duplicated\n",
                int(expected.size()), schedule.recordCount(), lost, duplicated);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(duplicated, 0);
    EXPECT_EQ(stored, expected); // also nothing extra, and every edit's Duration
    EXPECT_EQ(damagedTables(), QStringList());

    // The exclusive opens: both got the list, never at the same time, refusals as the lock's.
    QList<Held> held;
    for (int i = names.size(); i < logs.size(); ++i) {
        int times = 0;
        for (const QString& line : logs[i]) {
            if (line.startsWith(QLatin1String("HELD "))) {
                ++times;
                held.append({line.section(' ', 1, 1).toLongLong(),
                             line.section(' ', 2, 2).toLongLong(), i});
            } else if (line.startsWith(QLatin1String("REFUSED ")))
                expectLockRefusal(line);
            else if (!line.startsWith(QLatin1String("END ")))
                ADD_FAILURE() << qPrintable(line);
        }
        ASSERT_FALSE(logs[i].isEmpty());
        std::printf("list worker %d: %s\n", i - int(names.size()) + 1,
                    qPrintable(logs[i].constLast()));
        EXPECT_GT(times, 0) << "never got the list";
    }
    for (const Held& a : held)
        for (const Held& b : held)
            EXPECT_FALSE(a.worker != b.worker && a.from < b.to && b.from < a.to)
                << "both workers held the list at " << a.from;
    EXPECT_EQ(rowsOfFile(listPath("Shared.DAT")).size(), 3);
}

} // namespace
