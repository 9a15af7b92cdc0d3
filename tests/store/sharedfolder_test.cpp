// A folder that several people and machines use at once: what one makes, the others can use,
// and a build in progress elsewhere is never taken for a leftover.

#include "fixtures.h"
#include "helperprocess.h"
#include "sharedfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/stat.h>

using namespace korvex::store;
using korvex::test::HelperProcess;
using korvex::test::isRoot;
using korvex::test::OtherGroup;
using korvex::test::OtherUser;
using korvex::test::TestFolder;

namespace {

QStringList buildFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*creating*")}, QDir::Files | QDir::Hidden,
                                  QDir::Name);
}

int rowsOf(const QString& folder, const QString& name) {
    Table t;
    t.setDatabaseName(folder);
    t.setTableName(name);
    t.open();
    return t.recordCount();
}

void addRow(const QString& folder, const QString& name, const QString& event) {
    Table t;
    t.setDatabaseName(folder);
    t.setTableName(name);
    t.open();
    t.append();
    t.setValue("Event", event);
    t.post();
}

// A process id nothing here runs under, so a build named with it looks dead to a judge by
// process ids; 0 when there is none below 1000.
qint64 freePid() {
    for (qint64 pid = 10; pid < 1000; ++pid)
        if (!QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)))
            return pid;
    return 0;
}

TEST(SharedFolder, ABuildInAnotherPidNamespaceIsNeverTakenForALeftover) {
    if (!isRoot() || QStandardPaths::findExecutable("unshare").isEmpty())
        GTEST_SKIP() << "needs root and unshare to start a process in a PID namespace of its own";
    TestFolder folder;
    ASSERT_TRUE(createTableIfMissing(folder.path(), "Pumps", layouts::schedule()));
    addRow(folder.path(), "Pumps", "Pump 1");
    addRow(folder.path(), "Pumps", "Pump 2");
    // The helper gets the process id pid in its namespace: the shell there uses up the ones
    // before it. The namespace has its own /proc, so what reads /proc there (the leak checker of
    // the sanitized build) finds its own process.
    const qint64 pid = freePid();
    const QString script = QStringLiteral(
        "exec 3<&0; n=$1; shift; i=2; while [ $i -lt $n ]; do : & i=$((i+1)); done; wait; "
        "\"$@\" <&3 & wait $!");
    HelperProcess other(QStandardPaths::findExecutable("unshare"),
                        {"--pid", "--fork", "--mount-proc", "--kill-child", "sh", "-c", script,
                         "sh", QString::number(pid ? pid : 2), HelperProcess::storeHelper(),
                         "replace", folder.path(), "Pumps"});
    ASSERT_EQ(other.waitFor("BUILDING"), "BUILDING");
    const QStringList building = buildFiles(folder.path());
    ASSERT_FALSE(building.isEmpty());
    if (pid != 0) {
        EXPECT_TRUE(building.first().contains(QStringLiteral("creating-%1-").arg(pid)))
            << qPrintable(building.join(' '));
    }
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(rowsOf(folder.path(), "Pumps"), 2);
        ASSERT_TRUE(createTableIfMissing(folder.path(), QStringLiteral("New%1").arg(i),
                                         layouts::schedule()));
        ASSERT_EQ(buildFiles(folder.path()), building) << i;
    }
    other.tell();
    EXPECT_EQ(other.waitFor("REPLACED"), "REPLACED 3");
    EXPECT_EQ(rowsOf(folder.path(), "Pumps"), 3);
    EXPECT_EQ(buildFiles(folder.path()), QStringList());
}

// Two people of one group on a folder that gives the group its files (setgid, group-writable):
// the second edits and replaces a list the first made, and the first goes on with it.
class TwoUsers : public ::testing::Test {
protected:
    void SetUp() override {
        if (!isRoot() || QStandardPaths::findExecutable("setpriv").isEmpty())
            GTEST_SKIP() << "needs root and setpriv to run helpers as two other users";
        const QString helper = HelperProcess::storeHelper();
        for (QDir d = QFileInfo(helper).dir(); !d.isRoot(); d.cdUp()) {
            if (!(QFileInfo(d.path()).permissions() & QFile::ExeOther))
                GTEST_SKIP() << "other users cannot reach " << qPrintable(d.path());
        }
        ASSERT_TRUE(QFile::setPermissions(parent.path(),
                                          QFile::permissions(parent.path()) | QFile::ExeOther));
        shared = parent.mkdir("shared");
        const QByteArray name = QFile::encodeName(shared);
        ASSERT_EQ(::chown(name.constData(), 0, OtherGroup), 0);
        ASSERT_EQ(::chmod(name.constData(), 02770), 0);
    }

    // The helper run as user uid of OtherGroup alone, with the usual umask, which keeps the
    // group from writing: the folder's rights decide.
    static QStringList as(uid_t uid, const QStringList& args) {
        return QStringList{"--reuid",
                           QString::number(uid),
                           "--regid",
                           QString::number(OtherGroup),
                           "--clear-groups",
                           "sh",
                           "-c",
                           "umask 022; exec \"$0\" \"$@\"",
                           HelperProcess::storeHelper()} +
               args;
    }
    void run(uid_t uid, const QStringList& args, const QString& until) {
        HelperProcess p(QStandardPaths::findExecutable("setpriv"), as(uid, args));
        if (args.first() == "replace") {
            ASSERT_EQ(p.waitFor("BUILDING"), "BUILDING");
            p.tell();
        }
        EXPECT_TRUE(p.waitFor(until).startsWith(until)) << qPrintable(p.lastLine());
    }
    void expectShared(const QString& file, uid_t owner) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0) << qPrintable(file);
        EXPECT_EQ(st.st_mode & 07777, mode_t(0660)) << qPrintable(file);
        EXPECT_EQ(st.st_gid, OtherGroup) << qPrintable(file);
        EXPECT_EQ(st.st_uid, owner) << qPrintable(file);
    }

    TestFolder parent;
    QString shared;
    static constexpr uid_t First = OtherUser;
    static constexpr uid_t Second = OtherUser + 1;
};

TEST_F(TwoUsers, TheSecondEditsAndReplacesWhatTheFirstMadeAndTheFirstGoesOn) {
    run(First, {"create", shared, "Pumps"}, "CREATED");
    expectShared(QDir(shared).filePath("Pumps.DAT"), First);
    expectShared(QDir(shared).filePath("Pumps.IDX"), First);
    run(First, {"posts", shared, "Pumps", "2"}, "DONE");
    run(Second, {"posts", shared, "Pumps", "1"}, "DONE");
    run(Second, {"replace", shared, "Pumps"}, "REPLACED 4");
    // Only root gives a file away: the new list is the second user's, for the group as before.
    expectShared(QDir(shared).filePath("Pumps.DAT"), Second);
    run(First, {"posts", shared, "Pumps", "1"}, "DONE");
    EXPECT_EQ(rowsOf(shared, "Pumps"), 5);
    EXPECT_EQ(buildFiles(shared), QStringList());
}

} // namespace
