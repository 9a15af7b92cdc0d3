// A program instance without windows for the kill, full-disk and load tests: runs the
// scheduling and checklist logic on an application folder and writes one line per operation
// on stdout, always after the operation returned, so a killed worker's log lists only what
// had been stored.
//   hardening_worker series DATABASES PREFIX REPS     event saves "SAVED event reps" until killed
//   hardening_worker deletes DATABASES PREFIX COUNT   events PREFIX0.. by turns deleted whole
//                                                     ("GONE event") or one occurrence at a
//                                                     time ("ONE event date"), then "END"
//   hardening_worker saveas DATABASES LIST PREFIX     opens LIST, Save as PREFIX0.DAT, ... in
//                                                     its folder, "SAVEDAS path" until killed
//   hardening_worker replace DATABASES LIST TARGET    opens LIST, Save as onto the existing
//                                                     TARGET once, "SAVEDAS TARGET", "END"
//   hardening_worker moves DATABASES LIST SEED        opens LIST, moves random rows up or down,
//                                                     "MOVED objects in Key order" until killed
//   hardening_worker fullsave DATABASES LIMIT EVENT REPS
//   hardening_worker fullsaveas DATABASES LIST TARGET LIMIT
//                                                     a Save (Save as) with files limited to
//                                                     LIMIT bytes: "SAVED" or "FAILED code text"
//   hardening_worker load DATABASES NAME MS SEED      series, edits, deletes and chart walks on
//                                                     Schedule for MS milliseconds
//   hardening_worker lists LIST MS HOLD               opens LIST exclusively, holds it HOLD ms
//                                                     and closes it again, for MS milliseconds
// Every line a worker ends with is "END ..."; an unexpected store error gives "ERROR code text".
#include "checklists/listeditor.h"
#include "checklists/listfields.h"
#include "doubles.h"
#include "helperprogram.h"
#include "scheduling/chartwalk.h"
#include "scheduling/eventstore.h"
#include "scheduling/occurrences.h"
#include "scheduling/schedulefields.h"
#include "scheduling/scheduletable.h"
#include "seriesentry.h"
#include "store/errors.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <sys/resource.h>
#include <utility>

using namespace korvex;
using store::DbError;
using store::Table;
using test::say;
using test::seriesEntry;
namespace f = scheduling::fields;

namespace {

// Milliseconds on the machine's monotonic clock, comparable between processes.
qint64 monotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void limitFileSize(qint64 bytes) {
    std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead
    rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// The checklist editor with scripted dialogs over the standard lists folder of LIST.
struct Editor {
    Editor(const QString& databases, const QString& list) {
        folders.databases = databases;
        folders.standardLists = QFileInfo(list).absolutePath() + QLatin1Char('/');
        folders.sourceLists = folders.standardLists;
        doubles.dialogs.fileAnswers.enqueue(list);
        editor.openList();
    }
    // Whether the list opened; says why not when it did not.
    bool opened() {
        if (editor.listState() == checklists::ListEditor::ListState::FileList)
            return true;
        say(QStringLiteral("ERROR open ") +
            doubles.dialogs.last(test::ScriptedDialogs::Kind::Information));
        return false;
    }
    // Save as under path; the error box it gave, or empty.
    QString saveAs(const QString& path) {
        doubles.dialogs.fileAnswers.enqueue(path);
        editor.saveAs();
        return newError();
    }
    // The last error box since the previous call, or empty.
    QString newError() {
        const int n = doubles.dialogs.count(test::ScriptedDialogs::Kind::Error);
        const QString text =
            n > m_errors ? doubles.dialogs.last(test::ScriptedDialogs::Kind::Error) : QString();
        m_errors = n;
        return text;
    }
    QString order() {
        QString objects;
        for (table.first(); !table.eof(); table.next())
            objects += table.text(checklists::fields::Object);
        return objects;
    }

    test::Doubles doubles;
    checklists::ListFolders folders;
    checklists::ChecklistSession session;
    Table table;
    checklists::ListEditor editor{table, doubles.dialogs, folders, session};

private:
    int m_errors = 0;
};

int series(const QStringList& a) {
    Table schedule;
    scheduling::openSchedule(schedule, a.value(1));
    say(QStringLiteral("READY"));
    for (int n = 0;; ++n) {
        const QString event = a.value(2) + QString::number(n);
        scheduling::saveEvent(schedule, seriesEntry(event, a.value(3).toInt()));
        say(QStringLiteral("SAVED %1 %2").arg(event, a.value(3)));
    }
}

int deletes(const QStringList& a) {
    Table schedule;
    scheduling::openSchedule(schedule, a.value(1));
    say(QStringLiteral("READY"));
    for (int n = 0; n < a.value(3).toInt(); ++n) {
        const QString event = a.value(2) + QString::number(n);
        if (n % 2 == 0) {
            scheduling::deleteEvent(schedule, event);
            say(QStringLiteral("GONE ") + event);
            continue;
        }
        while (scheduling::eventNameExists(schedule, event)) {
            const QDate start = schedule.date(f::StartDate);
            scheduling::deleteOccurrence(schedule);
            say(QStringLiteral("ONE %1 %2").arg(event, start.toString(Qt::ISODate)));
        }
    }
    say(QStringLiteral("END"));
    return 0;
}

int saveAs(const QStringList& a) {
    Editor e(a.value(1), a.value(2));
    if (!e.opened())
        return 1;
    say(QStringLiteral("READY"));
    for (int n = 0;; ++n) {
        const QString path = e.folders.standardLists + a.value(3) + QString::number(n) + ".DAT";
        const QString error = e.saveAs(path);
        if (!error.isEmpty()) {
            say(QStringLiteral("ERROR ") + error);
            return 1;
        }
        say(QStringLiteral("SAVEDAS ") + path);
    }
}

int replace(const QStringList& a) {
    Editor e(a.value(1), a.value(2));
    if (!e.opened())
        return 1;
    say(QStringLiteral("READY"));
    const QString error = e.saveAs(a.value(3));
    if (!error.isEmpty()) {
        say(QStringLiteral("ERROR ") + error);
        return 1;
    }
    say(QStringLiteral("SAVEDAS ") + a.value(3));
    say(QStringLiteral("END"));
    return 0;
}

int moves(const QStringList& a) {
    Editor e(a.value(1), a.value(2));
    if (!e.opened())
        return 1;
    std::mt19937 random(a.value(3).toUInt());
    say(QStringLiteral("READY"));
    const int rows = e.table.recordCount();
    for (;;) {
        e.table.setRecNo(int(random() % unsigned(rows)) + 1);
        if (random() % 2)
            e.editor.moveUp();
        else
            e.editor.moveDown();
        const QString error = e.newError();
        if (!error.isEmpty()) {
            say(QStringLiteral("ERROR ") + error);
            return 1;
        }
        say(QStringLiteral("MOVED ") + e.order());
    }
}

int fullSave(const QStringList& a) {
    Table schedule;
    scheduling::openSchedule(schedule, a.value(1));
    limitFileSize(a.value(2).toLongLong());
    try {
        scheduling::saveEvent(schedule, seriesEntry(a.value(3), a.value(4).toInt()));
    } catch (const DbError& e) {
        say(QStringLiteral("FAILED %1 %2").arg(QString::number(e.code()), e.message()));
        return 0;
    }
    say(QStringLiteral("SAVED"));
    return 0;
}

int fullSaveAs(const QStringList& a) {
    Editor e(a.value(1), a.value(2));
    if (!e.opened())
        return 1;
    limitFileSize(a.value(4).toLongLong());
    const QString error = e.saveAs(a.value(3));
    say(error.isEmpty() ? QStringLiteral("SAVED") : QStringLiteral("FAILED ") + error);
    return 0;
}

// The store's answers to a lock that another process holds.
bool isLockRefusal(int code) {
    return code == store::ErrorCode::TableLocked || code == store::ErrorCode::TableInUse;
}

int load(const QStringList& a) {
    Table schedule;
    scheduling::openSchedule(schedule, a.value(1));
    const QString name = a.value(2);
    std::mt19937 random(a.value(4).toUInt());
    test::FixedClock clock(QDate(2006, 6, 15));
    struct Occurrence {
        QString event;
        QDate start;
    };
    QList<Occurrence> mine; // what this worker stored and has not deleted
    int series = 0, edits = 0, deleted = 0, walks = 0, refused = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < a.value(3).toInt()) {
        const unsigned kind = mine.isEmpty() ? 0 : random() % 4;
        const QString op = QStringList{"series", "edit", "delete", "walk"}[int(kind)];
        try {
            if (kind == 0) {
                const QString event = name + QString::number(series);
                const int reps = 3 + int(random() % 8);
                const auto saved = scheduling::saveEvent(schedule, seriesEntry(event, reps));
                for (const auto& row : saved.rows)
                    mine.append({event, row.startDate});
                ++series;
                say(QStringLiteral("SERIES %1 %2").arg(event).arg(reps));
            } else if (kind == 3) {
                const auto chart = scheduling::walkChart(schedule, clock);
                ++walks;
                say(QStringLiteral("WALK %1").arg(chart.bars.size()));
            } else {
                const int at = int(random() % unsigned(mine.size()));
                const Occurrence o = mine[at];
                if (!scheduling::openOccurrence(schedule, o.event, o.start)) {
                    say(QStringLiteral("ERROR missing %1 %2").arg(o.event, o.start.toString()));
                    return 1;
                }
                const QString row = o.event + QLatin1Char(' ') + o.start.toString(Qt::ISODate);
                if (kind == 1) {
                    const int duration = 1 + int(random() % 50);
                    schedule.edit();
                    schedule.setInteger(f::Duration, duration);
                    scheduling::saveOccurrence(schedule);
                    ++edits;
                    say(QStringLiteral("EDIT %1 %2").arg(row).arg(duration));
                } else {
                    scheduling::deleteOccurrence(schedule);
                    mine.removeAt(at);
                    ++deleted;
                    say(QStringLiteral("DELETE ") + row);
                }
            }
        } catch (const DbError& e) {
            if (!isLockRefusal(e.code())) {
                say(QStringLiteral("ERROR %1 %2").arg(e.code()).arg(e.message()));
                return 1;
            }
            // A refused edit is given up, not stored by the next move.
            if (schedule.state() != Table::State::Browse)
                schedule.cancel();
            ++refused;
            say(QStringLiteral("REFUSED %1 %2").arg(op).arg(e.code()));
        }
    }
    say(QStringLiteral("END series=%1 edits=%2 deletes=%3 walks=%4 refused=%5")
            .arg(series)
            .arg(edits)
            .arg(deleted)
            .arg(walks)
            .arg(refused));
    return 0;
}

int lists(const QStringList& a) {
    int held = 0, refused = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < a.value(2).toInt()) {
        Table list;
        list.setTableName(a.value(1));
        list.setOpenMode(Table::OpenMode::Exclusive);
        try {
            list.open();
        } catch (const DbError& e) {
            if (!isLockRefusal(e.code())) {
                say(QStringLiteral("ERROR %1 %2").arg(e.code()).arg(e.message()));
                return 1;
            }
            ++refused;
            say(QStringLiteral("REFUSED open %1").arg(e.code()));
            continue;
        }
        const qint64 from = monotonicMs();
        QThread::msleep(a.value(3).toULong());
        ++held;
        say(QStringLiteral("HELD %1 %2 %3").arg(from).arg(monotonicMs()).arg(list.recordCount()));
        list.close();
        // Longer than an open's retry interval, as a user takes between two opens: a waiting
        // open gets its chance (exclusive opens take no turns).
        QThread::msleep(150);
    }
    say(QStringLiteral("END held=%1 refused=%2").arg(held).arg(refused));
    return 0;
}

int run(const QStringList& a) {
    static const std::pair<const char*, int (*)(const QStringList&)> modes[] = {
        {"series", series},         {"deletes", deletes}, {"saveas", saveAs},
        {"replace", replace},       {"moves", moves},     {"fullsave", fullSave},
        {"fullsaveas", fullSaveAs}, {"load", load},       {"lists", lists}};
    for (const auto& [name, mode] : modes)
        if (a.value(0) == QLatin1String(name))
            return mode(a);
    say(QStringLiteral("USAGE"));
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    return test::helperMain(argc, argv, run);
}
