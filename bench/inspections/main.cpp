// The inspection records on a large folder beside raw SQLite doing the same work, interleaved,
// every run and the medians printed:
//   the "Due" list over 1,000,000 occurrences and 100,000 records (budget 1.5 x the raw query),
//   the open defects over 1,000,000 findings (budget 2 x),
//   storing a record of 200 items (budget 2 x raw inserts of the same rows in one transaction).
// bench_inspections [EVENTS]: EVENTS x 50 occurrences (20,000 for the full size); records and
// findings scale with them.
#include "benchdata.h"
#include "inspections/recordfields.h"
#include "inspections/records.h"
#include "rawsqlite.h"
#include "scheduling/barstate.h"
#include "scheduling/timetypes.h"
#include "store/catalogue.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace korvex;
using namespace korvex::inspections;

namespace {

// Fills a temporary folder with a Schedule and inspection records, then times three InspectionBook
// calls, each beside a function here that does the same kind of work with SQLite directly. The raw
// list functions build the same line types as the book and use the same end date and bar state
// rules. Filling has an order: fillSchedule comes first, because fillRecords takes its occurrences
// from Schedule's rowids. compare runs each pair in turn and prints the times; the budgets do not
// affect the exit code.
constexpr int Runs = 5;
constexpr int ItemsPerRecord = 10;
constexpr int BigRecord = 200;

// Takes a copy, so the caller's runs keep their order. It needs at least one value. With an even
// count the two middle ones are averaged: 1, 2, 4, 9 gives 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The caller owns the connection and closes it. SQLITE_OPEN_NOMUTEX leaves out SQLite's own
// locking, so a connection must not be used by two threads at once. The timeout waits up to five
// seconds for another connection's lock instead of failing at once.
sqlite3* openRaw(const QString& folder, const QString& table, bool write = false) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(folder + QLatin1Char('/') + table + ".DAT").constData(), &db,
                    (write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    sqlite3_busy_timeout(db, 5000);
    return db;
}

void exec(sqlite3* db, const char* sql) {
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// One record per occurrence of the first rows, every tenth a draft; ten findings each, a defect
// in every third record, half of them put right.
void fillRecords(const QString& folder, int records) {
    store::createTableIfMissing(folder, tables::Inspections, inspectionsLayout());
    store::createTableIfMissing(folder, tables::Findings, findingsLayout());
    sqlite3* schedule = openRaw(folder, QStringLiteral("Schedule"));
    sqlite3* ins = openRaw(folder, tables::Inspections, true);
    sqlite3* fin = openRaw(folder, tables::Findings, true);
    // The two tables are separate files, so each connection needs its own transaction; without
    // them every row would be committed singly and the fill would take far longer.
    exec(ins, "BEGIN");
    exec(fin, "BEGIN");
    sqlite3_stmt* rows = nullptr;
    // The rowid is stored as the record's Occurrence, the key by which rawDue joins records to
    // Schedule. If Schedule has fewer rows than asked for, the loop simply ends early.
    sqlite3_prepare_v2(schedule,
                       "SELECT rowid,\"Event\",\"Start date\" FROM korvex_rows ORDER BY rowid "
                       "LIMIT ?",
                       -1, &rows, nullptr);
    sqlite3_bind_int(rows, 1, records);
    sqlite3_stmt* addRecord = nullptr;
    sqlite3_prepare_v2(ins,
                       "INSERT INTO korvex_rows(\"Record\",\"Occurrence\",\"Event\",\"Start date\","
                       "\"Checklist\",\"Inspector\",\"Done\",\"State\",\"Stored\") "
                       "VALUES(?,?,?,?,'Checklist','Anna Berg',?,?,'2025-01-01 10:00:00')",
                       -1, &addRecord, nullptr);
    sqlite3_stmt* addFinding = nullptr;
    sqlite3_prepare_v2(fin,
                       "INSERT INTO korvex_rows(\"Record\",\"Key\",\"Object\",\"Check\",\"Result\","
                       "\"Note\",\"Closed\") VALUES(?,?,'Door','Closes by itself',?,?,?)",
                       -1, &addFinding, nullptr);
    int number = 0;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        ++number;
        const QDate start = bench::isoDate(rows, 2);
        // A statement must be reset before it can be bound again. Reset keeps the old bindings, so
        // every parameter is bound anew for each row.
        sqlite3_reset(addRecord);
        sqlite3_bind_int(addRecord, 1, number);
        sqlite3_bind_int64(addRecord, 2, sqlite3_column_int64(rows, 0));
        bench::bindText(addRecord, 3, bench::text(rows, 1));
        bench::bindDate(addRecord, 4, start);
        bench::bindDate(addRecord, 5, start.addDays(1));
        // Records 10, 20, 30 and so on become drafts, the others finished.
        bench::bindText(addRecord, 6, number % 10 ? states::Finished : states::Draft);
        sqlite3_step(addRecord);
        for (int k = 1; k <= ItemsPerRecord; ++k) {
            // Only the first finding of records 3, 6, 9 and so on is a defect. Record 3 is odd, so
            // its defect is closed nine days after the start; record 6 stays open. Record 30 has
            // an open defect too but is a draft, so rawOpenDefects leaves it out. Of 100,000
            // records, 16,666 have an open defect, 3,333 of them drafts, which leaves 13,333 to
            // list.
            const bool defect = k == 1 && number % 3 == 0;
            sqlite3_reset(addFinding);
            sqlite3_bind_int(addFinding, 1, number);
            sqlite3_bind_int(addFinding, 2, k);
            bench::bindText(addFinding, 3, defect ? results::Defect : results::OK);
            bench::bindText(addFinding, 4, defect ? QStringLiteral("Hinge loose") : QString());
            bench::bindDate(addFinding, 5, defect && number % 2 ? start.addDays(9) : QDate());
            sqlite3_step(addFinding);
        }
    }
    sqlite3_finalize(rows);
    sqlite3_finalize(addRecord);
    sqlite3_finalize(addFinding);
    exec(ins, "COMMIT");
    exec(fin, "COMMIT");
    sqlite3_close(schedule);
    sqlite3_close(ins);
    sqlite3_close(fin);
}

// The Due list straight from SQLite: the same rows, dates, states, records and order.
qint64 rawDue(const QString& folder, QDate today) {
    // All records are read into a hash by occurrence first, so the walk over Schedule needs one
    // lookup per row instead of a query. Should an occurrence have several records, the last one
    // read wins.
    QHash<qint64, QPair<QString, QString>> records;
    sqlite3* ins = openRaw(folder, tables::Inspections);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(ins, "SELECT \"Occurrence\",\"Event\",\"State\" FROM korvex_rows", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        records.insert(sqlite3_column_int64(st, 0), {bench::text(st, 1), bench::text(st, 2)});
    sqlite3_finalize(st);
    sqlite3_close(ins);
    sqlite3* db = openRaw(folder, QStringLiteral("Schedule"));
    sqlite3_prepare_v2(db,
                       "SELECT rowid,\"Event\",\"Start date\",\"Time type\",\"Duration\","
                       "\"Finished\" FROM korvex_rows ORDER BY \"Event\",\"Start date\"",
                       -1, &st, nullptr);
    QList<OccurrenceLine> lines;
    while (sqlite3_step(st) == SQLITE_ROW) {
        OccurrenceLine l;
        l.occurrence = sqlite3_column_int64(st, 0);
        l.event = bench::text(st, 1);
        l.start = bench::isoDate(st, 2);
        l.finished = bench::isoDate(st, 5);
        l.end =
            scheduling::CalcEndDate(bench::text(st, 3), sqlite3_column_int(st, 4), l.start, today);
        l.state = scheduling::barState(l.finished, l.start, l.end, today);
        const auto it = records.constFind(l.occurrence);
        // The event must match as well as the number; otherwise the row is treated as having no
        // record.
        if (it != records.cend() && it->first == l.event)
            l.recordState = it->second;
        // A draft is listed whatever its dates. Any other row needs a valid start no later than 30
        // days ahead and must not be finished: with today 1 March, a start on 31 March is in and 1
        // April is out. There is no lower limit, so old unfinished occurrences stay in the list.
        if (l.recordState == states::Draft ||
            (l.start.isValid() && l.state != scheduling::BarState::Finished &&
             l.start <= today.addDays(30)))
            lines.append(l);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    // The rows arrive by event and start date; a stable sort on the start alone leaves rows of the
    // same day in event order.
    std::stable_sort(
        lines.begin(), lines.end(),
        [](const OccurrenceLine& a, const OccurrenceLine& b) { return a.start < b.start; });
    return lines.size();
}

// The open defects straight from SQLite.
qint64 rawOpenDefects(const QString& folder, QDate today) {
    // Holds the event and Done date of finished records only, by record number, so the lookup
    // below also drops the findings of drafts.
    QHash<int, QPair<QString, QDate>> finished;
    sqlite3* ins = openRaw(folder, tables::Inspections);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(ins,
                       "SELECT \"Record\",\"Event\",\"Done\" FROM korvex_rows WHERE "
                       "\"State\"='Finished'",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        finished.insert(sqlite3_column_int(st, 0), {bench::text(st, 1), bench::isoDate(st, 2)});
    sqlite3_finalize(st);
    sqlite3_close(ins);
    sqlite3* fin = openRaw(folder, tables::Findings);
    sqlite3_prepare_v2(fin,
                       "SELECT \"Record\",\"Key\",\"Object\",\"Check\",\"Note\" FROM korvex_rows "
                       "WHERE \"Result\"='Defect' AND \"Closed\" IS NULL",
                       -1, &st, nullptr);
    QList<OpenDefect> list;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto it = finished.constFind(sqlite3_column_int(st, 0));
        if (it == finished.cend())
            continue;
        // The last value is the defect's age in days since the inspection: done on 1 March and
        // today 11 March gives 10. daysTo returns 0 if the Done date is invalid.
        list.append({it.key(), sqlite3_column_int(st, 1), it->first, it->second, bench::text(st, 2),
                     bench::text(st, 3), bench::text(st, 4), int(it->second.daysTo(today))});
    }
    sqlite3_finalize(st);
    sqlite3_close(fin);
    std::stable_sort(list.begin(), list.end(),
                     [](const OpenDefect& a, const OpenDefect& b) { return a.done < b.done; });
    return list.size();
}

// The rows of a record of 200 items inserted straight, in one transaction.
void rawStore(const QString& folder, const InspectionRecord& rec, int number) {
    // Opening and closing the connection belong to the timed work. BEGIN IMMEDIATE takes the write
    // lock before the first row instead of at the first INSERT. Only Findings is written, and
    // Closed, not being named in the INSERT, gets its column default.
    sqlite3* fin = openRaw(folder, tables::Findings, true);
    exec(fin, "BEGIN IMMEDIATE");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(fin,
                       "INSERT INTO korvex_rows(\"Record\",\"Key\",\"Object\",\"Check\",\"Result\","
                       "\"Note\") VALUES(?,?,?,?,?,?)",
                       -1, &st, nullptr);
    for (const Finding& f : rec.findings) {
        sqlite3_reset(st);
        sqlite3_bind_int(st, 1, number);
        sqlite3_bind_int(st, 2, f.key);
        bench::bindText(st, 3, f.object);
        bench::bindText(st, 4, f.check);
        bench::bindText(st, 5, f.result);
        bench::bindText(st, 6, f.note);
        if (sqlite3_step(st) != SQLITE_DONE)
            std::printf("  raw insert failed: %s\n", sqlite3_errmsg(fin));
    }
    sqlite3_finalize(st);
    if (sqlite3_exec(fin, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        std::printf("  raw store failed: %s\n", sqlite3_errmsg(fin));
    sqlite3_close(fin);
}

// Both functions are called once per run, so they must stand being repeated. They alternate, so
// that a slow spell of the machine touches both sides. The verdict is the ratio of the two
// medians, not the median of the ratios: 30 ms against 20 ms is 1.50, which still meets a budget
// of 1.5.
void compare(const char* what, double budget, const std::function<void()>& ours,
             const std::function<void()>& raw) {
    std::vector<double> a, b;
    for (int run = 1; run <= Runs; ++run) {
        a.push_back(bench::bestOf(1, ours));
        b.push_back(bench::bestOf(1, raw));
        std::printf("  %s run %d: Korvex %8.1f ms   raw %8.1f ms\n", what, run, a.back(), b.back());
        std::fflush(stdout);
    }
    const double ratio = median(a) / median(b);
    std::printf("  %-40s median %8.1f / %8.1f ms = %.2f (budget %.2f)%s\n", what, median(a),
                median(b), ratio, budget, ratio <= budget ? "" : "  OVER");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bench::ScheduleData data;
    data.folder = dir.path();
    // Text that is not a number converts to 0 and is raised to 1, so the smallest run has one
    // event and five records.
    data.events = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 20000;
    // A tenth of the occurrences at 50 per event: 20,000 events make 1,000,000 occurrences and
    // 100,000 records, whose ten findings each make 1,000,000.
    const int records = data.events * 5;
    std::printf("Filling Schedule with %d x %d occurrences, %d records of %d items...\n",
                data.events, data.occurrences, records, ItemsPerRecord);
    bench::report(QStringLiteral("fill"), bench::bestOf(1, [&] {
                      bench::fillSchedule(data);
                      fillRecords(data.folder, records);
                  }));
    InspectionBook book(data.folder, data.clock);
    const QDate today = data.clock.today();
    // Collects the sizes of the lists and is tested in the return, so the compiler cannot drop the
    // calls as unused.
    qint64 sink = 0;
    compare(
        "Due list", 1.5, [&] { sink += book.occurrences(Choice::Due).size(); },
        [&] { sink += rawDue(data.folder, today); });
    compare(
        "open defects", 2.0, [&] { sink += book.openDefects().size(); },
        [&] { sink += rawOpenDefects(data.folder, today); });

    InspectionRecord rec;
    rec.occurrence = 1;
    rec.event = QStringLiteral("Event 0000");
    rec.done = today;
    for (int k = 1; k <= BigRecord; ++k) {
        Finding f;
        f.key = k;
        f.object = QStringLiteral("Object %1").arg(k);
        f.check = QStringLiteral("What to check on object %1, at some length").arg(k);
        f.result = results::OK;
        rec.findings.append(f);
    }
    int rawNumber = 0; // below every record number, so the two never meet
    // The decrement comes before the call, so the first raw run stores its rows under -1 and each
    // later run takes a number of its own.
    compare(
        "record of 200 items stored", 2.0, [&] { book.saveDraft(rec); },
        [&] { rawStore(data.folder, rec, --rawNumber); });
    return sink == 42 ? 1 : 0;
}
