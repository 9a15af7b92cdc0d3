// What killed programs leave in a folder of tables goes at the next open there; what a live
// program holds stays.

#include "fixtures.h"

#include "store/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <unistd.h>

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
    const QString parent = QString::number(getppid());
    // A table held open: its journal may be the live one of a writer.
    createTableIfMissing(folder.path(), "Held", layouts::schedule());
    createTableIfMissing(folder.path(), "Closed", layouts::schedule());
    Table held;
    held.setTableName(QDir(folder.path()).filePath("Held.DAT"));
    held.open();
    const struct {
        QString name;
        bool stays;
    } cases[] = {
        {".Pumps.creating-" + dead, false},
        {".Pumps.creating-" + dead + "-journal", false},
        {".Pumps.creating-" + dead + ".DAT", false},
        {".Pumps.creating-" + dead + ".IDX", false},
        {".Pumps.creating-" + dead + ".DAT-journal", false},
        {".Pumps.creating-" + self, true},
        {".Pumps.creating-" + parent, true},
        {".Pumps.creating-" + parent + ".DAT", true},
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
