// SIGKILL at random points of a writing instance: event saves, deletes, checklist Save as (to
// new names, and onto an existing list) and row moves, 25 points each. After each kill every table
// opens and passes SQLite's integrity check, every operation that the worker's log says returned is
// stored, and the operation in flight is stored whole or not at all. The seed is printed;
// KORVEX_KILL_SEED=n replays a run.

#include "hardeningfixture.h"

#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <functional>
#include <random>

using namespace korvex;
using namespace korvex::test;

namespace {

constexpr int PointsPerKind = 25;
constexpr unsigned LongestWaitUs = 150000; // after the worker is ready

unsigned baseSeed() {
    const QByteArray env = qgetenv("KORVEX_KILL_SEED");
    return env.isEmpty() ? 20120612u : env.toUInt();
}

enum class Kind { Series, Deletes, SaveAs, Moves, Replace };
struct KillCase {
    const char* name;
    Kind kind;
    const char* id;
};

// What the kill points of one kind came to.
struct Tally {
    int whole = 0;        // points after which everything checked out
    int lost = 0;         // rows of returned operations that were missing
    int inFlightDone = 0; // the operation in flight was stored (whole)
    int inFlightNone = 0; // the operation in flight left nothing
    int endedBefore = 0;  // the worker had finished its work before the kill
    int returned = 0;     // operations the logs say returned before the kills
};

// Number at the end of an event or file name such as "D3-7".
int indexIn(const QString& name) {
    return name.section(QLatin1Char('-'), -1).toInt();
}

class KillPoints : public AppFolderFixture, public ::testing::WithParamInterface<KillCase> {
protected:
    // Starts a worker, kills it at a random moment after it is ready and returns its log.
    QStringList killAtRandom(const QStringList& args, unsigned longestWaitUs = LongestWaitUs) {
        auto process = worker(args);
        const QString ready = process->readLine();
        EXPECT_EQ(ready, "READY") << qPrintable(args.join(' '));
        QThread::usleep(random() % longestWaitUs);
        const bool ended = process->ended(0);
        process->kill();
        QStringList log = restOf(*process);
        for (const QString& line : log)
            EXPECT_FALSE(line.startsWith(QLatin1String("ERROR"))) << qPrintable(line);
        if (ended)
            ++tally.endedBefore;
        for (const QString& line : log)
            tally.returned += line.startsWith(QLatin1String("END")) ? 0 : 1;
        return log;
    }

    // Compares Schedule with the model of what returned. Only the operation in flight may
    // have changed one event further, as inFlight allows; the model then takes what is
    // stored. False when anything else differs.
    bool scheduleMatches(ScheduleRows& model,
                         const std::function<bool(const QString&, const QList<QDate>&,
                                                  const QList<QDate>&)>& inFlight) {
        const ScheduleRows stored = scheduleRows();
        QStringList events = model.keys() + stored.keys();
        events.removeDuplicates();
        bool matches = true;
        bool flightSeen = false;
        for (const QString& event : events) {
            const QList<QDate> expected = model.value(event);
            const QList<QDate> got = stored.value(event);
            if (expected == got)
                continue;
            if (!flightSeen && inFlight(event, got, expected)) {
                flightSeen = true;
                ++(got.size() != expected.size() ? tally.inFlightDone : tally.inFlightNone);
                if (got.isEmpty())
                    model.remove(event);
                else
                    model[event] = got;
                continue;
            }
            matches = false;
            for (const QDate& d : expected)
                tally.lost += got.contains(d) ? 0 : 1;
            ADD_FAILURE() << qPrintable(event) << ": expected " << expected.size()
                          << " rows, found " << got.size();
        }
        if (!flightSeen)
            ++tally.inFlightNone;
        return matches;
    }

    bool tablesWhole() {
        const QStringList damaged = damagedTables();
        for (const QString& d : damaged)
            ADD_FAILURE() << qPrintable(d);
        return damaged.isEmpty();
    }

    bool seriesPoint(int point, ScheduleRows& model) {
        const QString prefix = QStringLiteral("S%1-").arg(point);
        for (const QString& line : killAtRandom({"series", folders.databases, prefix, "12"}))
            if (line.startsWith(QLatin1String("SAVED ")))
                model[line.section(' ', 1, 1)] = seriesDates(line.section(' ', 1, 1), 12);
        const bool whole = tablesWhole();
        return scheduleMatches(model,
                               [&](const QString& event, const QList<QDate>& got,
                                   const QList<QDate>& expected) {
                                   return event.startsWith(prefix) && expected.isEmpty() &&
                                          got == seriesDates(event, 12);
                               }) &&
               whole;
    }

    bool deletesPoint(int point, ScheduleRows& model) {
        const QString prefix = QStringLiteral("D%1-").arg(point);
        for (int i = 0; i < 10; ++i) {
            saveSeries(prefix + QString::number(i), 6);
            model[prefix + QString::number(i)] = seriesDates(prefix + QString::number(i), 6);
        }
        for (const QString& line : killAtRandom({"deletes", folders.databases, prefix, "10"})) {
            const QString event = line.section(' ', 1, 1);
            if (line.startsWith(QLatin1String("GONE ")))
                model.remove(event);
            if (line.startsWith(QLatin1String("ONE "))) {
                model[event].removeOne(QDate::fromString(line.section(' ', 2, 2), Qt::ISODate));
                if (model[event].isEmpty())
                    model.remove(event);
            }
        }
        const bool whole = tablesWhole();
        // Even events are deleted whole in one transaction, odd ones a row at a time.
        return scheduleMatches(model,
                               [&](const QString& event, const QList<QDate>& got,
                                   const QList<QDate>& expected) {
                                   if (!event.startsWith(prefix))
                                       return false;
                                   if (indexIn(event) % 2 == 0)
                                       return got.isEmpty();
                                   return got == expected.mid(1);
                               }) &&
               whole;
    }

    bool saveAsPoint(int point, const QStringList& baseRows) {
        const QString prefix = QStringLiteral("C%1-").arg(point);
        QStringList saved;
        for (const QString& line :
             killAtRandom({"saveas", folders.databases, listPath("Base.DAT"), prefix}))
            if (line.startsWith(QLatin1String("SAVEDAS ")))
                saved.append(line.section(' ', 1));
        bool whole = tablesWhole();
        for (const QString& path : QStringList{listPath("Base.DAT")} + saved) {
            if (rowsOfFile(path) != baseRows) {
                ADD_FAILURE() << qPrintable(path) << " lost rows";
                tally.lost += baseRows.size() - int(rowsOfFile(path).size());
                whole = false;
            }
        }
        // The copy in flight is one transaction: its file is absent, empty or whole.
        const QString next = listPath(prefix + QString::number(saved.size()) + ".DAT");
        const QStringList copied = QFileInfo::exists(next) ? rowsOfFile(next) : QStringList();
        ++(copied.isEmpty() ? tally.inFlightNone : tally.inFlightDone);
        if (!copied.isEmpty() && copied != baseRows) {
            ADD_FAILURE() << qPrintable(next) << " holds part of the list: " << copied.size();
            whole = false;
        }
        return whole;
    }

    // A fresh old list at Target.DAT; its rows.
    QStringList makeTarget(const QStringList& oldObjects) {
        const QString target = listPath("Target.DAT");
        store::Table previous;
        previous.setTableName(target);
        if (previous.exists())
            previous.deleteTable();
        makeList(target, oldObjects);
        return rowsOfFile(target);
    }

    // How long a Save as onto the list takes here, from READY to its end, and a quarter more:
    // the kills fall all over it, the moment the new list takes the old one's place included.
    unsigned replaceSpanUs(const QStringList& oldObjects) {
        makeTarget(oldObjects);
        auto process =
            worker({"replace", folders.databases, listPath("Big.DAT"), listPath("Target.DAT")});
        EXPECT_EQ(process->readLine(), "READY");
        QElapsedTimer timer;
        timer.start();
        restOf(*process);
        return unsigned(timer.nsecsElapsed() / 1000 * 5 / 4) + 1;
    }

    // Save as onto an existing list: afterwards it is the old list or the new one, whole.
    bool replacePoint(const QStringList& oldObjects, const QStringList& newRows, unsigned spanUs) {
        const QString target = listPath("Target.DAT");
        const QStringList oldRows = makeTarget(oldObjects);
        bool saved = false;
        for (const QString& line :
             killAtRandom({"replace", folders.databases, listPath("Big.DAT"), target}, spanUs))
            saved = saved || line.startsWith(QLatin1String("SAVEDAS "));
        bool whole = tablesWhole();
        QStringList got;
        try {
            got = rowsOfFile(target);
        } catch (const store::DbError& e) {
            ADD_FAILURE() << qPrintable(e.message());
        }
        if (got == newRows) {
            ++tally.inFlightDone;
        } else if (got == oldRows && !saved) {
            ++tally.inFlightNone;
        } else {
            ADD_FAILURE() << "the list holds " << got.size() << " rows, neither the old "
                          << oldRows.size() << " nor the new " << newRows.size();
            tally.lost += std::max(0, int(oldRows.size() - got.size()));
            whole = false;
        }
        return whole;
    }

    bool movesPoint(QString& order) {
        const QString list = listPath("Moves.DAT");
        for (const QString& line :
             killAtRandom({"moves", folders.databases, list, QString::number(random())}))
            if (line.startsWith(QLatin1String("MOVED ")))
                order = line.section(' ', 1);
        bool whole = tablesWhole();
        QString got;
        QList<int> keys;
        for (const QString& row : rowsOfFile(list)) {
            keys.append(row.section(':', 0, 0).toInt());
            got += row.section(':', 1);
        }
        for (int k = 1; k <= order.size(); ++k)
            if (keys.count(k) != 1) {
                ADD_FAILURE() << "Key " << k << " is there " << keys.count(k) << " times";
                whole = false;
            }
        tally.lost += std::max(0, int(order.size() - got.size()));
        if (got == order) {
            ++tally.inFlightNone;
            return whole;
        }
        // The move in flight swaps two neighbours in one transaction.
        for (int i = 0; i + 1 < order.size(); ++i) {
            QString swapped = order;
            std::swap(swapped[i], swapped[i + 1]);
            if (got == swapped) {
                ++tally.inFlightDone;
                order = got;
                return whole;
            }
        }
        ADD_FAILURE() << "order " << qPrintable(got) << " is not " << qPrintable(order)
                      << " or one move from it";
        return false;
    }

    std::mt19937 random;
    Tally tally;
};

TEST_P(KillPoints, EveryReturnedOperationSurvivesAndNoneIsHalfStored) {
    const unsigned seed = baseSeed() + unsigned(GetParam().kind);
    random.seed(seed);
    std::printf("kill points of %s: seed %u (KORVEX_KILL_SEED=%u replays this run)\n",
                GetParam().name, seed, baseSeed());

    ScheduleRows model;
    const QStringList objects = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J",
                                 "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T"};
    QString order = objects.join(QString());
    QStringList baseObjects;
    for (int i = 1; i <= 60; ++i)
        baseObjects.append(QStringLiteral("Fire extinguisher %1 on floor %2").arg(i).arg(i % 7));
    if (GetParam().kind == Kind::SaveAs)
        makeList(listPath("Base.DAT"), baseObjects);
    if (GetParam().kind == Kind::Moves)
        makeList(listPath("Moves.DAT"), objects);
    QStringList bigObjects;
    if (GetParam().kind == Kind::Replace) {
        for (int i = 1; i <= 3000; ++i)
            bigObjects.append(QStringLiteral("Emergency light %1").arg(i));
        makeList(listPath("Big.DAT"), bigObjects);
    }
    const QStringList bigRows =
        GetParam().kind == Kind::Replace ? rowsOfFile(listPath("Big.DAT")) : QStringList();
    const unsigned spanUs =
        GetParam().kind == Kind::Replace ? replaceSpanUs(objects.mid(0, 12)) : 0;
    if (GetParam().kind == Kind::Replace)
        std::printf("kill points of Save as onto a list: over %u us\n", spanUs);
    const QStringList baseRows =
        GetParam().kind == Kind::SaveAs ? rowsOfFile(listPath("Base.DAT")) : QStringList();

    for (int point = 0; point < PointsPerKind; ++point) {
        bool whole = false;
        switch (GetParam().kind) {
        case Kind::Series:
            whole = seriesPoint(point, model);
            break;
        case Kind::Deletes:
            whole = deletesPoint(point, model);
            break;
        case Kind::SaveAs:
            whole = saveAsPoint(point, baseRows);
            break;
        case Kind::Replace:
            whole = replacePoint(objects.mid(0, 12), bigRows, spanUs);
            break;
        case Kind::Moves:
            whole = movesPoint(order);
            break;
        }
        tally.whole += whole ? 1 : 0;
    }
    std::printf("kill points of %s: %d of %d whole, %d rows lost; %d operations had returned; "
                "in flight: %d stored, %d left nothing; %d workers had ended before the kill\n",
                GetParam().name, tally.whole, PointsPerKind, tally.lost, tally.returned,
                tally.inFlightDone, tally.inFlightNone, tally.endedBefore);
    EXPECT_EQ(tally.whole, PointsPerKind);
    EXPECT_EQ(tally.lost, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KillPoints,
                         ::testing::Values(KillCase{"event saves", Kind::Series, "EventSaves"},
                                           KillCase{"deletes", Kind::Deletes, "Deletes"},
                                           KillCase{"Save as", Kind::SaveAs, "SaveAs"},
                                           KillCase{"Save as onto a list", Kind::Replace,
                                                    "SaveAsOntoAList"},
                                           KillCase{"row moves", Kind::Moves, "RowMoves"}),
                         [](const auto& c) { return std::string(c.param.id); });

} // namespace
