// What killed programs leave in a folder of tables goes at the next open there; what a live
// program holds stays, judged by its locks (process ids say nothing of other machines).

#include "fixtures.h"

#include "store/files.h"
#include "store/idxlock.h"
#include "store/leftovers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace korvex::store;
using korvex::test::ScheduleFolder;

namespace {

class Leftovers : public ScheduleFolder {
protected:
    void touch(const QString& name) {
        QFile f(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(name);
    }
    bool there(const QString& name) const {
        return QFile::exists(QDir(folder.path()).filePath(name));
    }
    // A process id that has just ended.
    static qint64 deadPid() {
        QProcess p;
        p.start(QStringLiteral("true"), {});
        EXPECT_TRUE(p.waitForStarted());
        const qint64 pid = p.processId();
        EXPECT_TRUE(p.waitForFinished());
        return pid;
    }
};

TEST_F(Leftovers, TheNextOpenRemovesWhatDeadProgramsLeftAndKeepsTheRest) {
    const QString dead = QString::number(deadPid());
    const QString self = QString::number(QCoreApplication::applicationPid());
    // A table held open: its journal may be the live one of a writer.
    createTableIfMissing(folder.path(), "Held", layouts::schedule());
    createTableIfMissing(folder.path(), "Closed", layouts::schedule());
    Table held;
    held.setTableName(QDir(folder.path()).filePath("Held.DAT"));
    held.open();
    // A build in progress holds the lock of its own .IDX, whatever process id its name says
    // (one of another machine may be any); one of this process too.
    const QString building = ".Pumps.creating-" + dead + "-elsewhere";
    touch(building + ".IDX");
    native::LockFile buildLock;
    ASSERT_EQ(buildLock.open(nativePath(folder.file(building + ".IDX")), true, false),
              native::Status::Ok);
    ASSERT_EQ(buildLock.lock(IdxLock::BuildByte, true), native::Status::Ok);
    const Building own(folder.path(), "Valves", "Valves");
    const QString ownName = QFileInfo(own.path()).fileName();
    const struct {
        QString name;
        bool stays;
    } cases[] = {
        // Builds without a lock file, or whose lock nobody holds, ended with their program.
        {".Pumps.creating-" + dead, false},
        {".Pumps.creating-" + dead + "-journal", false},
        {".Pumps.creating-" + dead + ".DAT", false},
        {".Pumps.creating-" + dead + ".IDX", false},
        {".Pumps.creating-" + dead + ".DAT-journal", false},
        {".Pumps.creating-" + self, false},
        {".Pumps.creating-" + self + "-1x2y.DAT", false},
        {".Pumps.creating-" + self + "-1x2y.IDX", false},
        {building + ".DAT", true},
        {building + ".DAT-journal", true},
        {ownName + ".DAT", true},
        {"Closed.DAT-journal", false}, // nobody writes Closed: a cold journal
        {"Gone.DAT-journal", false},   // its table is gone
        {"Held.DAT-journal", true},
        {"Pumps.creating-" + dead, true}, // not a hidden building name
        {"Notes.txt", true},
    };
    for (const auto& c : cases)
        touch(c.name);
    Table schedule;
    openSchedule(schedule);
    for (const auto& c : cases)
        EXPECT_EQ(there(c.name), c.stays) << qPrintable(c.name);
    EXPECT_TRUE(there(building + ".IDX"));
    EXPECT_TRUE(there(ownName + ".IDX"));
    // The building names are no tables to a folder walk.
    for (const QString& file : tableFiles(folder.path()))
        EXPECT_FALSE(file.contains("creating")) << qPrintable(file);
}

TEST_F(Leftovers, ATableStillOpensAfterItsColdJournalWent) {
    createTableIfMissing(folder.path(), "Closed", layouts::schedule());
    touch("Closed.DAT-journal");
    Table t;
    t.setTableName(QDir(folder.path()).filePath("Closed.DAT"));
    ASSERT_NO_THROW(t.open());
    EXPECT_FALSE(there("Closed.DAT-journal"));
    EXPECT_EQ(t.recordCount(), 0);
}

// The hidden name a table is built under must not keep a name the file system takes from
// being created; a name it does not take is said to be too long.
TEST_F(Leftovers, EveryNameTheFileSystemTakesCanBeCreated) {
    for (const int length : {200, 240, 251}) {
        Table t;
        t.setDatabaseName(folder.path());
        t.setTableName(QString(length, QLatin1Char('n')));
        t.setDefs(layouts::schedule());
        EXPECT_NO_THROW(t.createTable()) << length;
        EXPECT_TRUE(t.exists()) << length;
    }
    Table t;
    t.setDatabaseName(folder.path());
    t.setTableName(QString(252, QLatin1Char('n'))); // with ".DAT" past 255 bytes
    t.setDefs(layouts::schedule());
    try {
        t.createTable();
        ADD_FAILURE() << "a name longer than the file system takes was created";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("too long")) << qPrintable(e.message());
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Hidden | QDir::Files).filter("creating"),
              QStringList());
}

} // namespace
