// A second process for the store's tests: opens a table as its command line says, reports on
// stdout line by line and waits for a line on stdin before it lets go.
//   store_helper open shared|exclusive|readonly FOLDER TABLE
//   store_helper lock FOLDER TABLE MS        lockTable, hold MS milliseconds (-1: until told)
//   store_helper posts FOLDER TABLE N        append N rows, "POSTED i" after each post
//   store_helper copy FOLDER FROM TO         copy every row under lockTable, "COPYING i"
//   store_helper delete FOLDER TABLE EVENT   delete the first row of the event, "DELETED"
//   store_helper change FOLDER TABLE EVENT FIELD VALUE
//                                            set a field of the event's first row, "CHANGED"
//   store_helper series FOLDER TABLE NAME MS "READY", then after a line saves 99-row series
//                                            back to back for MS milliseconds, each under
//                                            lockTable; "SAVED n REFUSED r" at the end
//   store_helper create FOLDER TABLE         make the table with Schedule's layout, "CREATED"
//   store_helper replace FOLDER TABLE        begin replacing the table whole, "BUILDING", then
//                                            after a line copy its rows and one more into the
//                                            new table and put it in place, "REPLACED n"

#include "helperprogram.h"
#include "store/catalogue.h"
#include "store/errors.h"
#include "store/replacement.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

using namespace korvex::store;
using korvex::test::say;
using korvex::test::waitForLine;

namespace {

void openOn(Table& t, const QString& folder, const QString& name, Table::OpenMode mode) {
    t.setDatabaseName(folder);
    t.setTableName(name);
    t.setOpenMode(mode);
    t.open();
}

int run(const QStringList& a) {
    const QString cmd = a.value(0);
    if (cmd == QLatin1String("open")) {
        const QString m = a.value(1);
        const Table::OpenMode mode = m == QLatin1String("exclusive")  ? Table::OpenMode::Exclusive
                                     : m == QLatin1String("readonly") ? Table::OpenMode::ReadOnly
                                                                      : Table::OpenMode::Shared;
        Table t;
        openOn(t, a.value(2), a.value(3), mode);
        say(QStringLiteral("OPEN"));
        waitForLine();
        return 0;
    }
    if (cmd == QLatin1String("lock")) {
        Table t;
        openOn(t, a.value(1), a.value(2), Table::OpenMode::Shared);
        t.lockTable();
        t.append();
        t.setValue(QStringLiteral("Event"), QStringLiteral("Locked"));
        t.post();
        say(QStringLiteral("LOCKED"));
        const int ms = a.value(3).toInt();
        if (ms < 0)
            waitForLine();
        else
            QThread::msleep(ulong(ms));
        t.unlockTable();
        say(QStringLiteral("UNLOCKED"));
        waitForLine();
        return 0;
    }
    if (cmd == QLatin1String("posts")) {
        Table t;
        openOn(t, a.value(1), a.value(2), Table::OpenMode::Shared);
        say(QStringLiteral("OPEN"));
        const int n = a.value(3).toInt();
        for (int i = 1; i <= n; ++i) {
            t.append();
            t.setValue(QStringLiteral("Event"), QStringLiteral("Row %1").arg(i));
            t.setValue(QStringLiteral("Duration"), i);
            t.setValue(QStringLiteral("Start date"), QDate(2024, 1, 1).addDays(i % 400));
            t.post();
            say(QStringLiteral("POSTED %1").arg(i));
        }
        say(QStringLiteral("DONE"));
        waitForLine();
        return 0;
    }
    if (cmd == QLatin1String("copy")) {
        Table from, to;
        openOn(from, a.value(1), a.value(2), Table::OpenMode::ReadOnly);
        openOn(to, a.value(1), a.value(3), Table::OpenMode::Exclusive);
        to.lockTable();
        int i = 0;
        for (from.first(); !from.eof(); from.next()) {
            to.append();
            for (int f = 0; f < from.fieldCount(); ++f)
                to.setValue(from.fieldName(f), from.value(from.fieldName(f)));
            to.post();
            say(QStringLiteral("COPYING %1").arg(++i));
        }
        to.unlockTable();
        say(QStringLiteral("COPIED"));
        waitForLine();
        return 0;
    }
    if (cmd == QLatin1String("delete") || cmd == QLatin1String("change")) {
        Table t;
        openOn(t, a.value(1), a.value(2), Table::OpenMode::Shared);
        if (!t.locate(QStringLiteral("Event"), a.value(3))) {
            say(QStringLiteral("MISSING"));
            return 1;
        }
        if (cmd == QLatin1String("delete")) {
            t.remove();
            say(QStringLiteral("DELETED"));
        } else {
            t.edit();
            t.setValue(a.value(4), a.value(5));
            t.post();
            say(QStringLiteral("CHANGED"));
        }
        waitForLine();
        return 0;
    }
    if (cmd == QLatin1String("series")) {
        Table t;
        openOn(t, a.value(1), a.value(2), Table::OpenMode::Shared);
        say(QStringLiteral("READY"));
        waitForLine();
        QElapsedTimer clock;
        clock.start();
        int saved = 0, refused = 0;
        while (clock.elapsed() < a.value(4).toInt()) {
            try {
                t.lockTable();
                for (int o = 0; o < 99; ++o) {
                    t.append();
                    t.setValue(QStringLiteral("Event"),
                               QStringLiteral("%1 %2").arg(a.value(3), QString::number(saved)));
                    t.setValue(QStringLiteral("Start date"), QDate(2024, 1, 1).addDays(o));
                    t.post();
                }
                t.unlockTable();
                ++saved;
            } catch (const DbError& e) {
                if (e.code() != ErrorCode::TableLocked)
                    throw;
                ++refused;
            }
        }
        say(QStringLiteral("SAVED %1 REFUSED %2")
                .arg(QString::number(saved), QString::number(refused)));
        waitForLine();
        return 0;
    }
    if (cmd == QLatin1String("create")) {
        createTableIfMissing(a.value(1), a.value(2), layouts::schedule());
        say(QStringLiteral("CREATED"));
        waitForLine();
        return 0;
    }
    if (cmd == QLatin1String("replace")) {
        Table old;
        old.setDatabaseName(a.value(1));
        old.setTableName(a.value(2));
        old.readDefs();
        TableReplacement replacement(QDir(a.value(1)).filePath(a.value(2) + QStringLiteral(".DAT")),
                                     old.defs());
        say(QStringLiteral("BUILDING"));
        waitForLine();
        Table to;
        to.setTableName(replacement.tempPath());
        to.setOpenMode(Table::OpenMode::Exclusive);
        to.open();
        old.setOpenMode(Table::OpenMode::ReadOnly);
        old.open();
        int n = 0;
        for (old.first(); !old.eof(); old.next(), ++n) {
            to.append();
            for (int f = 0; f < old.fieldCount(); ++f)
                to.setValue(old.fieldName(f), old.value(old.fieldName(f)));
            to.post();
        }
        old.close();
        to.append();
        to.setValue(QStringLiteral("Event"), QStringLiteral("Replaced"));
        to.post();
        to.close();
        replacement.finish();
        say(QStringLiteral("REPLACED %1").arg(n + 1));
        waitForLine();
        return 0;
    }
    say(QStringLiteral("USAGE"));
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    return korvex::test::helperMain(argc, argv, run, /*waitAfterError=*/true);
}
