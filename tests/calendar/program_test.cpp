// The program as users and calendars meet it: one line on standard error and an exit status
// for every failure with the earlier file kept; standard output; the watch kept current by
// changes of another program, and killed while it writes.
#include "calendar/folderidentity.h"
#include "calendarfixture.h"
#include "files.h"
#include "oldformat.h"
#include "store/catalogue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace korvex::test {
namespace {

QString program() {
    return buildPath(KORVEX_CALENDAR);
}

struct ProgramRun {
    // Stays -1 when the program did not end by itself, be it a crash or the time limit, so it can
    // match none of the statuses expected here.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program to its end and collects both streams. inChild is called in the child process
// before the program is loaded, so limits set there bind the program and not the test.
ProgramRun run(const QStringList& args, const QString& workingFolder = {},
               const std::function<void()>& inChild = {}) {
    QProcess p;
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    if (inChild)
        p.setChildProcessModifier(inChild);
    p.start(program(), args);
    ProgramRun r;
    // Also false when the program could not be started at all. The kill is followed by a wait, so
    // no process is left behind when the test goes on.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QString native(const QString& path) {
    // The program's messages show paths with the platform's separators, so the expected texts must
    // do so too.
    return QDir::toNativeSeparators(path);
}

// The entries that differ between two snapshots of a folder.
QStringList changed(const QMap<QString, QByteArray>& before,
                    const QMap<QString, QByteArray>& after) {
    QStringList names;
    // The first loop goes over the names known before and the second only over those new since, so
    // no name is listed twice.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (after.value(it.key()) != it.value())
            names << it.key();
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()))
            names << it.key();
    return names;
}

struct FailureCase {
    const char* name;
    // 2 stands for a wrong command line, 3 for the folder, its settings or its identity, 4 for the
    // schedule table and 5 for the output.
    int exitCode;
    // Prepares the application folder app (and what else it needs) and gives the arguments
    // and the message expected (the part after "korvex-calendar: "; a trailing "..." makes
    // it a beginning).
    std::function<std::pair<QStringList, QString>(const QString& app, const QString& out,
                                                  const TestFolder& root)>
        prepare;
    // Empty in all cases but DiskFull; run then sets no modifier.
    std::function<void()> inChild = {};
};

TEST(CalendarProgram, EachFailureIsOneLineAnExitStatusAndTheEarlierFileKept) {
    const auto databases = [](const QString& app) {
        return QDir(app).filePath(QStringLiteral("Databases"));
    };
    // Declared outside the cases because the lock must outlast prepare and still be held while the
    // program runs; the end of the loop body releases it.
    QProcess holder; // holds Schedule exclusively in the one case that needs it
    const FailureCase cases[] = {
        {"NotAnApplicationFolder", 3,
         [](const QString&, const QString& out, const TestFolder& root) {
             const QString folder = root.mkdir(QStringLiteral("Plain"));
             return std::pair{QStringList{"--folder", folder, out},
                              QStringLiteral("%1 is not an application folder: it has no "
                                             "Databases folder")
                                  .arg(native(folder))};
         }},
        {"MissingFolder", 3,
         [](const QString&, const QString& out, const TestFolder& root) {
             const QString folder = root.file(QStringLiteral("Gone"));
             return std::pair{QStringList{"--folder", folder, out},
                              QStringLiteral("The folder %1 does not exist").arg(native(folder))};
         }},
        {"UnreadableSettings", 3,
         [&](const QString& app, const QString& out, const TestFolder&) {
             const QString ini = QDir(databases(app)).filePath(QStringLiteral("Korvex.ini"));
             // The file has to go first, as a folder cannot be made under a name in use. Reading a
             // folder as a file fails whatever rights the user has.
             QFile::remove(ini);
             QDir().mkpath(ini);
             return std::pair{QStringList{"--folder", app, out},
                              QStringLiteral("Cannot read the settings file %1: it is a folder")
                                  .arg(native(ini))};
         }},
        {"MissingTable", 4,
         [&](const QString& app, const QString& out, const TestFolder&) {
             QFile::remove(scheduleFile(app));
             return std::pair{QStringList{"--folder", app, out},
                              QStringLiteral("Cannot read the schedule: the table Schedule does "
                                             "not exist in %1")
                                  .arg(native(databases(app)))};
         }},
        {"LockedTable", 4,
         [&](const QString& app, const QString& out, const TestFolder&) {
             holder.start(buildPath(LOCK_HOLDER), {scheduleFile(app)});
             // Waits for the holder's word that it has the lock; otherwise the program could read
             // the table before it is locked and succeed.
             holder.waitForReadyRead(30000);
             EXPECT_EQ(holder.readLine().trimmed(), "locked");
             return std::pair{QStringList{"--folder", app, out},
                              QStringLiteral("Cannot read the schedule %1: The table 'Schedule' "
                                             "is opened exclusively by another user")
                                  .arg(native(scheduleFile(app)))};
         }},
        {"DamagedTable", 4,
         [&](const QString& app, const QString& out, const TestFolder&) {
             // The table exists but its content is plain text. The message is fixed only up to the
             // path, the reason after it is left open.
             writeFile(scheduleFile(app), QByteArray("These are notes, not a table.\n"));
             return std::pair{
                 QStringList{"--folder", app, out},
                 QStringLiteral("Cannot read the schedule %1: ...").arg(native(scheduleFile(app)))};
         }},
        {"OlderFormat", 4,
         [&](const QString& app, const QString& out, const TestFolder&) {
             QFile::remove(scheduleFile(app));
             // The index belongs to the table just removed and must not lie beside the one in the
             // old format.
             QFile::remove(QDir(databases(app)).filePath(QStringLiteral("Schedule.IDX")));
             oldformat::writeTable(scheduleFile(app), store::layouts::schedule(), {});
             return std::pair{QStringList{"--folder", app, out},
                              QStringLiteral("Cannot read the schedule %1: The table 'Schedule' "
                                             "is not the correct version")
                                  .arg(native(scheduleFile(app)))};
         }},
        {"DamagedFolderIdentity", 3,
         [&](const QString& app, const QString& out, const TestFolder&) {
             const QString id = QDir(databases(app)).filePath(QStringLiteral("Calendar.id"));
             // Replaces the identity made before prepare was called. The program must refuse it
             // and not quietly make a new one, since calendars would then see every occurrence as
             // new.
             writeFile(id, "?\n");
             return std::pair{QStringList{"--folder", app, out},
                              QStringLiteral("The folder identity %1 holds no identity; delete "
                                             "it to make a new one (calendars then see every "
                                             "occurrence as new)")
                                  .arg(native(id))};
         }},
        {"BadDate", 2,
         [](const QString& app, const QString& out, const TestFolder&) {
             // 2025 is no leap year, so this date has the right form but does not exist.
             return std::pair{QStringList{"--folder", app, "--to", "2025-02-29", out},
                              QStringLiteral("--to: \"2025-02-29\" is not a date in the form "
                                             "YYYY-MM-DD (see korvex-calendar --help)")};
         }},
        {"OutputInAMissingFolder", 5,
         [](const QString& app, const QString&, const TestFolder& root) {
             // This is not the loop's out, which the program is never told of here. The snapshot
             // also shows that the missing folder is not created.
             const QString out = root.file(QStringLiteral("No such folder/plan.ics"));
             return std::pair{QStringList{"--folder", app, out},
                              QStringLiteral("Cannot write %1: ...").arg(native(out))};
         }},
        {"OutputIsAFolder", 5,
         [](const QString& app, const QString&, const TestFolder& root) {
             // A folder already stands under the output's name, and it must still be there
             // afterwards.
             const QString out = root.mkdir(QStringLiteral("plan.ics.d"));
             return std::pair{QStringList{"--folder", app, out},
                              QStringLiteral("Cannot write %1: ...").arg(native(out))};
         }},
        {"DiskFull", 5,
         [](const QString& app, const QString& out, const TestFolder&) {
             // The summary has 35 characters, so 2000 events need at least 70000 bytes for it
             // alone, more than the 65536 the limit below allows. The rows are added by the test
             // itself, which has no such limit.
             addRows(app, QStringLiteral("Daily inspection of the boiler room"), QDate(2025, 1, 1),
                     2000);
             return std::pair{QStringList{"--folder", app, out},
                              QStringLiteral("Cannot write %1: ...").arg(native(out))};
         },
         // A file size limit, as a quota or a full disk refuses a write.
         [] {
             // By default this signal ends the process when it passes the limit. Ignored, which a
             // program keeps when it is loaded, it lets the write fail with an error that the
             // program can report.
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{64 * 1024, 64 * 1024};
             setrlimit(RLIMIT_FSIZE, &limit);
         }},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new folder, removed at the end of the loop body, so no damage done by
        // one case reaches the next.
        TestFolder root;
        const QString app = makeApplicationFolder(root.mkdir(QStringLiteral("App")));
        addRow(app, {QDate(2025, 6, 2), QStringLiteral("Fire doors")});
        const QString out = root.file(QStringLiteral("plan.ics"));
        ASSERT_TRUE(writeFile(out, "earlier plan"));
        // Made by the first export, the folder's identity is no change of a failure's.
        calendar::folderIdentity(databases(app));
        const auto [args, message] = c.prepare(app, out, root);
        // Taken after prepare, so that its damage is part of the starting state and only what the
        // program itself does counts as a change.
        const QMap<QString, QByteArray> prepared = snapshot(root.path());

        const ProgramRun r = run(args, {}, c.inChild);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, "");
        const QString err = QString::fromUtf8(r.err);
        // One line break, and that at the end: neither an empty output nor a second line passes.
        EXPECT_TRUE(err.endsWith(QLatin1Char('\n')) && err.count(QLatin1Char('\n')) == 1)
            << qPrintable(err);
        const QString expected = QStringLiteral("korvex-calendar: ") + message;
        // chopped(3) takes the dots off, so "Cannot write X: ..." asks for a text that begins with
        // "Cannot write X: ".
        if (expected.endsWith(QStringLiteral("...")))
            EXPECT_TRUE(err.startsWith(expected.chopped(3))) << qPrintable(err);
        else
            EXPECT_EQ(err.trimmed(), expected);
        EXPECT_EQ(readFile(out), "earlier plan");
        // Covers the whole test folder and not just the output, so a temporary file left behind
        // would show up as a new name.
        EXPECT_EQ(changed(prepared, snapshot(root.path())), QStringList());
        // True only after LockedTable. Closing its input tells the holder to end, and the wait
        // makes sure the table is released before the folder is removed.
        if (holder.state() != QProcess::NotRunning) {
            holder.closeWriteChannel();
            holder.waitForFinished(30000);
        }
    }
}

TEST(CalendarProgram, WritesToStandardOutputAndTakesTheFolderItIsStartedIn) {
    TestFolder root;
    const QString app = makeApplicationFolder(root.mkdir(QStringLiteral("App")));
    addRow(app, {QDate(2025, 6, 2), QStringLiteral("Fire doors")});
    addRow(app, {QDate(2025, 7, 1), QStringLiteral("Pumps")});

    // No --folder is given, so the program must take its working folder as the application folder.
    const ProgramRun toOutput = run({"-"}, app);
    EXPECT_EQ(toOutput.exitCode, 0);
    EXPECT_EQ(toOutput.err, "");
    const IcsFile ics = readIcs(toOutput.out);
    // Holds only if every line still ends in CR LF, so standard output must pass the bytes on
    // unaltered.
    EXPECT_TRUE(ics.complete);
    EXPECT_EQ(ics.events.size(), 2);
    EXPECT_EQ(ics.calendar[QStringLiteral("NAME")], QStringLiteral("Acme Ltd plan"));

    // The relative name is resolved against the working folder, which is why the file is looked
    // for in app.
    const ProgramRun toFile = run({"--event", "Pumps", "plan.ics"}, app);
    EXPECT_EQ(toFile.exitCode, 0);
    EXPECT_EQ(toFile.out + toFile.err, "");
    const IcsFile file = readIcsFile(QDir(app).filePath(QStringLiteral("plan.ics")));
    ASSERT_EQ(file.events.size(), 1);
    // The two exports are separate runs, one of them filtered, yet the same occurrence must have
    // the same UID, by which calendars know it again.
    EXPECT_EQ(file.uids(), QStringList{ics.event(QStringLiteral("Pumps"))[QStringLiteral("UID")]});
}

// The watcher as a second program; its lines on standard output tell each write.
class Watcher {
public:
    Watcher(const QString& app, const QString& out, int seconds) {
        // Does not wait for the start; waitForWrites is what shows that the program runs.
        m_process.start(program(), {"--folder", app, "--watch", QString::number(seconds), out});
    }
    ~Watcher() {
        // Ends the program also when a failed ASSERT leaves the test early. The tests declare the
        // Watcher after the folder, so it is destroyed first and nothing writes there during the
        // removal.
        m_process.kill();
        m_process.waitForFinished();
    }
    // Waits until it has told count writes in all; false after 30 s.
    bool waitForWrites(int count) {
        QElapsedTimer timer;
        timer.start();
        // m_writes is kept between calls, so count is a total since the start and not a number of
        // further writes. The short wait of 100 ms lets the time limit be checked even when no
        // output comes.
        while (m_writes < count && timer.elapsed() < 30000) {
            m_process.waitForReadyRead(100);
            // Reads complete lines only, so a line that arrives in two pieces is counted once.
            while (m_process.canReadLine())
                m_writes += m_process.readLine().contains(" wrote ") ? 1 : 0;
        }
        return m_writes >= count;
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    int m_writes = 0;
};

TEST(CalendarProgram, AChangeSavedByAnotherProgramAppearsWithinTwoIntervals) {
    TestFolder root;
    const QString app = makeApplicationFolder(root.mkdir(QStringLiteral("App")));
    addRow(app, {QDate(2025, 6, 2), QStringLiteral("Fire doors")});
    const QString out = root.file(QStringLiteral("plan.ics"));
    constexpr int Interval = 2;
    Watcher watcher(app, out, Interval);
    // The first write must be over before anything is added, or the new rows could be part of it
    // and show nothing about the watch.
    ASSERT_TRUE(watcher.waitForWrites(1));
    ASSERT_EQ(readIcsFile(out).events.size(), 1);

    // This test is the other program: it saves, and the file follows.
    for (const char* event : {"Pumps", "Lifts"}) {
        addRow(app, {QDate(2025, 7, 1), QLatin1String(event)});
        QElapsedTimer timer;
        timer.start();
        // A file that cannot be opened reads as one without events, so the loop just tries again.
        // After 30 s it gives up, and the check below fails.
        while (readIcsFile(out).event(QLatin1String(event)).values.isEmpty() &&
               timer.elapsed() < 30000)
            QThread::msleep(20);
        // With an interval of 2 s the limit is 4000 ms, counted from the moment the row is saved.
        EXPECT_LE(timer.elapsed(), 2 * Interval * 1000) << event;
    }
    EXPECT_EQ(readIcsFile(out).events.size(), 3);

    // Stopped, it ends at once with status 0.
    watcher.process().terminate();
    ASSERT_TRUE(watcher.process().waitForFinished(5000));
    EXPECT_EQ(watcher.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(watcher.process().exitCode(), 0);
    EXPECT_EQ(watcher.process().readAllStandardError(), "");
}

TEST(CalendarProgram, KillingTheWatcherWhileItWritesNeverLeavesAPartialFile) {
    TestFolder root;
    const QString app = makeApplicationFolder(root.mkdir(QStringLiteral("App")));
    // Many rows make a write take long enough for a kill to fall into it.
    addRows(app, QStringLiteral("Daily round of the boiler room and the pumps"), QDate(2020, 1, 1),
            20000);
    // A folder of its own, so that the listing at the end shows the output and whatever the
    // program left beside it, and nothing else.
    const QString folder = root.mkdir(QStringLiteral("Published"));
    const QString out = QDir(folder).filePath(QStringLiteral("plan.ics"));
    QRandomGenerator random(QRandomGenerator::global()->generate());
    int rows = 20000;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        {
            Watcher watcher(app, out, 1);
            // Each round's first write takes in all rows saved so far, so the file can lag behind
            // by one row at most when the kill comes.
            ASSERT_TRUE(watcher.waitForWrites(1));
            // A change starts a write within a second; the kill falls before, in or after it.
            addRow(app, {QDate(2025, 1, 1), QStringLiteral("Round %1").arg(round)});
            ++rows;
            // From 0 to 1499 ms, while the watcher looks every second, so over the rounds the kill
            // meets different moments.
            QThread::msleep(random.bounded(1500));
            // The program cannot catch this and gets no chance to tidy up, unlike with terminate.
            watcher.process().kill();
            watcher.process().waitForFinished();
        }
        const IcsFile ics = readIcsFile(out);
        EXPECT_TRUE(ics.complete);
        // Either the earlier plan or the new one, whole: after the first round's change 20000 or
        // 20001 events.
        EXPECT_TRUE(ics.events.size() == rows || ics.events.size() == rows - 1)
            << ics.events.size() << " of " << rows;
        // Hidden files count as well, so even a killed write may leave no temporary file under a
        // name in this folder.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("plan.ics")});
    }
}

} // namespace
} // namespace korvex::test
