// Walks Schedule on EventStart through a table handle and through a raw SQLite statement,
// five runs, each timing both from opening the file to the last row, and prints every run's
// ratio and their median; then times a series of 99 posted rows in one locked transaction, five
// times, and prints each and their median; last, 50,000 rows appended and posted in one locked
// transaction into a new Schedule against the same rows inserted by one prepared INSERT in one
// transaction into a new file of the same layout, interleaved, five runs, each run's ratio and
// their median.
//   bench_store [FOLDER]   (a temporary folder when none is given)

#include "rawsqlite.h"
#include "store/catalogue.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

using namespace korvex::store;
using korvex::bench::bindDate;
using korvex::bench::bindText;
using korvex::bench::isoDate;
using korvex::bench::prepareOnSchedule;
using korvex::bench::text;

namespace {

// Events * PerEvent gives the 50,000 rows that both walks read.
constexpr int Events = 1000;
constexpr int PerEvent = 50;
constexpr int Rounds = 5;

// Fills the table event by event, so the rows of one event are stored together, already in date
// order.
void build(const QString& folder) {
    createTableIfMissing(folder, tables::Schedule, layouts::schedule());
    Table t;
    t.setDatabaseName(folder);
    t.setTableName(tables::Schedule);
    t.open();
    // Held from before the first append until after the last post, so the whole fill runs under
    // one lock.
    t.lockTable();
    for (int e = 0; e < Events; ++e)
        for (int o = 0; o < PerEvent; ++o) {
            t.append();
            // An event's rows lie a week apart, and e % 7 shifts its first day: event 8, row 2
            // starts 14 + 1 = 15 days after 6 January 2020, on the 21st.
            t.setValue(QStringLiteral("Start date"), QDate(2020, 1, 6).addDays(7 * o + e % 7));
            t.setValue(QStringLiteral("Event"),
                       QStringLiteral("Event %1").arg(e, 4, 10, QLatin1Char('0')));
            t.setValue(QStringLiteral("Checklist"), QStringLiteral("List %1").arg(e % 20));
            t.setValue(QStringLiteral("Duration"), 1 + o % 3);
            t.setValue(QStringLiteral("Time type"), QStringLiteral("Week"));
            // Only odd rows get a finish date, so the walks meet both filled and empty date
            // fields.
            if (o % 2)
                t.setValue(QStringLiteral("Finished"), QDate(2020, 1, 7).addDays(7 * o));
            t.post();
        }
    t.unlockTable();
}

// Totals of what a walk read. They make each walk use its values and let main compare the two; the
// walks only add to them, so a fresh, zeroed object is needed for each comparison.
struct Sums {
    qint64 days = 0;
    qint64 chars = 0;
    qint64 n = 0;
};

// Names the folder, table and index before opening, so the handle starts out in the EventStart
// order. The handle must be a fresh one supplied by the caller.
void openSchedule(Table& t, const QString& folder) {
    t.setDatabaseName(folder);
    t.setTableName(tables::Schedule);
    t.setIndexName(tables::EventStart);
    t.open();
}

double walkTable(const QString& folder, Sums& s) {
    QElapsedTimer timer;
    // Started before the handle exists, so opening the table counts in the time, as opening the
    // database does in walkRaw.
    timer.start();
    Table t;
    openSchedule(t, folder);
    for (t.first(); !t.eof(); t.next()) {
        s.days += t.date(QStringLiteral("Start date")).toJulianDay();
        s.chars += t.text(QStringLiteral("Event")).size();
        s.n += t.integer(QStringLiteral("Duration"));
        s.chars += t.text(QStringLiteral("Time type")).size();
        // Adds 1 for a filled date instead of its day number; walkRaw must count it in the same
        // way or the sums differ.
        s.days += t.date(QStringLiteral("Finished")).isValid() ? 1 : 0;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// The reference for walkTable: the same five fields in the same order, added up by the same rules.
// A field added to one walk must be added to the other.
double walkRaw(const QString& folder, Sums& s) {
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    sqlite3_stmt* st =
        prepareOnSchedule(folder,
                          "SELECT \"Start date\",\"Event\",\"Duration\",\"Time type\",\"Finished\" "
                          "FROM korvex_rows ORDER BY \"Event\",\"Start date\"",
                          &db);
    // Anything but SQLITE_ROW ends the loop, an error as well as the end of the rows, so a walk
    // cut short shows up in the sums.
    while (sqlite3_step(st) == SQLITE_ROW) {
        s.days += isoDate(st, 0).toJulianDay();
        // Decoding to a QString makes the size count UTF-16 units, as the table walk does, and
        // includes the work of building the string.
        s.chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                     sqlite3_column_bytes(st, 1))
                       .size();
        s.n += sqlite3_column_int(st, 2);
        s.chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)),
                                     sqlite3_column_bytes(st, 3))
                       .size();
        s.days += isoDate(st, 4).isValid() ? 1 : 0;
    }
    // The statement goes first, since sqlite3_close refuses to close a connection that still has
    // an unfinalized statement.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return double(timer.nsecsElapsed()) / 1e6;
}

// Times the lock, 99 posts and the unlock; the table is opened before the timer starts. Each call
// adds its rows for good, so main runs it only after the walks have been measured.
double writeSeries(const QString& folder) {
    Table t;
    openSchedule(t, folder);
    QElapsedTimer timer;
    timer.start();
    t.lockTable();
    for (int o = 0; o < 99; ++o) {
        t.append();
        // One row a month: the last, o = 98, falls 8 years and 2 months on, on 1 March 2032.
        t.setValue(QStringLiteral("Start date"), QDate(2024, 1, 1).addMonths(o));
        t.setValue(QStringLiteral("Event"), QStringLiteral("Series"));
        t.setValue(QStringLiteral("Duration"), 1);
        t.setValue(QStringLiteral("Time type"), QStringLiteral("Month"));
        t.post();
    }
    t.unlockTable();
    return double(timer.nsecsElapsed()) / 1e6;
}

constexpr int BulkRows = 50000;

// The values of bulk row i, the same for both writers.
struct BulkRow {
    QDate start;
    QString event;
    QString checklist;
    int duration;
    QString timeType;
    // Invalid when the row has no finish date; each writer then stores no date.
    QDate finished;
};

// Makes the rows before any timer runs, so neither writer pays for formatting them. Row 75, for
// example, is Event 0001, List 15, duration 1, starting on 21 March 2020 and finished a day later.
std::vector<BulkRow> bulkRows() {
    std::vector<BulkRow> rows;
    rows.reserve(BulkRows);
    for (int i = 0; i < BulkRows; ++i)
        rows.push_back({QDate(2020, 1, 6).addDays(i % 2000),
                        QStringLiteral("Event %1").arg(i / 50, 4, 10, QLatin1Char('0')),
                        QStringLiteral("List %1").arg(i % 20), 1 + i % 3, QStringLiteral("Week"),
                        i % 2 ? QDate(2020, 1, 7).addDays(i % 2000) : QDate()});
    return rows;
}

// A new, empty Schedule in its own folder.
QString freshFolder(const QString& base, const char* name) {
    const QString folder = base + QLatin1Char('/') + QLatin1String(name);
    // Clears the previous round's rows. Left in place, they would bring the second round to
    // 100,000 rows and set off the count warning in bulkWrites.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    createTableIfMissing(folder, tables::Schedule, layouts::schedule());
    return folder;
}

// The table handle's side of the bulk comparison: opening, locking, all posts, unlocking and
// closing are timed.
double bulkTable(const QString& folder, const std::vector<BulkRow>& rows) {
    QElapsedTimer timer;
    timer.start();
    Table t;
    openSchedule(t, folder);
    t.lockTable();
    for (const BulkRow& r : rows) {
        t.append();
        t.setDate(QStringLiteral("Start date"), r.start);
        t.setText(QStringLiteral("Event"), r.event);
        t.setText(QStringLiteral("Checklist"), r.checklist);
        t.setInteger(QStringLiteral("Duration"), r.duration);
        t.setText(QStringLiteral("Time type"), r.timeType);
        // An unfinished row leaves the field untouched, where bulkRaw binds NULL.
        if (r.finished.isValid())
            t.setDate(QStringLiteral("Finished"), r.finished);
        t.post();
    }
    t.unlockTable();
    // Closed by hand so that its cost falls inside the time, as sqlite3_close does in bulkRaw.
    t.close();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The same rows through one prepared INSERT of every field, in one transaction.
double bulkRaw(const QString& folder, const std::vector<BulkRow>& rows) {
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(folder + QStringLiteral("/Schedule.DAT")).constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // IMMEDIATE takes the write lock at once rather than at the first INSERT. Without an open
    // transaction, each INSERT would commit on its own.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO korvex_rows(\"Start date\",\"Event\",\"Checklist\","
                       "\"Duration\",\"Time type\",\"Postponed\",\"Finished\",\"Resource\","
                       "\"Notes\",\"Work amount\") VALUES(?,?,?,?,?,?,?,?,?,?)",
                       -1, &st, nullptr);
    for (const BulkRow& r : rows) {
        bindDate(st, 1, r.start);
        bindText(st, 2, r.event);
        bindText(st, 3, r.checklist);
        sqlite3_bind_int(st, 4, r.duration);
        bindText(st, 5, r.timeType);
        // Parameters 6, 8, 9 and 10 are Postponed, Resource, Notes and Work amount, which
        // bulkTable leaves unset.
        sqlite3_bind_null(st, 6);
        bindDate(st, 7, r.finished);
        sqlite3_bind_null(st, 8);
        sqlite3_bind_null(st, 9);
        sqlite3_bind_null(st, 10);
        if (sqlite3_step(st) != SQLITE_DONE)
            std::printf("warning: raw insert failed: %s\n", sqlite3_errmsg(db));
        // A statement that has been stepped must be reset before it accepts new bindings;
        // otherwise the next row's binds would be refused.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // The commit belongs in the timed part, because the transaction's changes become permanent
    // here.
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return double(timer.nsecsElapsed()) / 1e6;
}

// Counts through a newly opened handle, apart from the one that wrote the rows, and works for both
// writers' files.
qint64 rowCount(const QString& folder) {
    Table t;
    openSchedule(t, folder);
    return t.recordCount();
}

// Runs the two writers one after the other in each round and compares them within it, so a machine
// that slows down between rounds affects both sides of a ratio alike.
void bulkWrites(const QString& base) {
    const std::vector<BulkRow> rows = bulkRows();
    std::vector<double> ratios;
    for (int r = 1; r <= Rounds; ++r) {
        const QString a = freshFolder(base, "bulk-table");
        const double table = bulkTable(a, rows);
        const QString b = freshFolder(base, "bulk-raw");
        const double raw = bulkRaw(b, rows);
        if (rowCount(a) != BulkRows || rowCount(b) != BulkRows)
            std::printf("warning: a writer stored a different number of rows\n");
        ratios.push_back(table / raw);
        std::printf("run %d: %d rows in one locked transaction: table handle %.1f ms, raw "
                    "prepared INSERT %.1f ms, ratio %.2f\n",
                    r, BulkRows, table, raw, table / raw);
    }
    std::sort(ratios.begin(), ratios.end());
    // With five sorted ratios, index 5 / 2 = 2 is the middle one. An even number of rounds would
    // give the upper of the two middle values.
    std::printf("median ratio of %d runs: %.2f (budget 2.00)\n", Rounds, ratios[ratios.size() / 2]);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    // The temporary folder is made in either case, since the bulk writes use it even when a folder
    // is given.
    const QString folder = app.arguments().size() > 1 ? app.arguments().at(1) : tmp.path();
    QElapsedTimer timer;
    timer.start();
    build(folder);
    std::printf("built Schedule with %d rows in %.0f ms\n", Events * PerEvent,
                double(timer.elapsed()));
    Sums a, b;
    walkTable(folder, a); // both walks start from a warm file cache
    walkRaw(folder, b);
    std::vector<double> ratios;
    for (int r = 1; r <= Rounds; ++r) {
        // New sums for every round, because the walks add to what they are handed.
        Sums x, y;
        const double table = walkTable(folder, x);
        const double raw = walkRaw(folder, y);
        if (x.days != y.days || x.chars != y.chars || x.n != y.n)
            std::printf("warning: the two walks read different values\n");
        ratios.push_back(table / raw);
        std::printf("run %d: walk on EventStart, 5 fields: table handle %.1f ms, raw statement "
                    "%.1f ms, ratio %.2f\n",
                    r, table, raw, table / raw);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("median ratio of %d runs: %.2f\n", Rounds, ratios[ratios.size() / 2]);
    std::vector<double> series;
    std::printf("99 rows posted in one locked transaction:");
    for (int r = 1; r <= Rounds; ++r) {
        // Each call adds another 99 rows with the same event and dates, so the table is 495 rows
        // longer after the five runs.
        series.push_back(writeSeries(folder));
        std::printf(" %.1f", series.back());
    }
    std::sort(series.begin(), series.end());
    std::printf(" ms, median %.1f ms\n", series[series.size() / 2]);
    // Uses the temporary folder, not the given one, since freshFolder deletes the folders it is
    // about to fill.
    bulkWrites(tmp.path());
    return 0;
}
