/*
 * Runs the updater's walk over folders of real tables and compares the files before and after.
 * Most tests follow one pattern: make the tables, take a snapshot of the file contents, call
 * UpdateTables, then check its result, the dialogs shown and the rows read through a fresh handle.
 * An old table is recognised by the NotCorrectVersion error on opening, and a converted one by
 * opening with its rows. The scripted dialogs record what the user would have been told, so an
 * empty record means a silent walk.
 */
#include "fileup/updatetables.h"
#include "scripteddialogs.h"
#include "sharedfolders.h"
#include "store/catalogue.h"
#include "store/errors.h"
#include "store/table.h"
#include "tablefiles.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using korvex::fileup::UpdateTables;
using korvex::test::ScriptedDialogs;
namespace store = korvex::store;
namespace test = korvex::test;

namespace {

// Shared by most tables here; Rows.mid(1) leaves "Pump 2" and "Valve", so tables with different
// contents can be told apart.
const QStringList Rows = {QStringLiteral("Pump 1"), QStringLiteral("Pump 2"),
                          QStringLiteral("Valve")};

class UpdateTablesTest : public ::testing::Test {
protected:
    test::TestFolder app;
    // Initialised from app, so it must stay declared after it.
    QString databases = app.mkdir(QStringLiteral("Databases"));
    ScriptedDialogs dialogs;

    QString table(const QString& fileName) const { return QDir(databases).filePath(fileName); }
};

TEST_F(UpdateTablesTest, ConvertsOnlyTheOldTableAndAllThenOpenWithTheirRows) {
    // Current tables in both letter cases of the extension; one written in the older format.
    test::makeCurrentTable(table(QStringLiteral("Schedule.DAT")), Rows);
    test::makeCurrentTable(table(QStringLiteral("Glist.DAT")), {});
    test::makeCurrentTable(table(QStringLiteral("pumps.dat")), Rows.mid(1));
    test::makeOldTable(table(QStringLiteral("Valves.DAT")), Rows);
    // Proves that the table really needs converting; otherwise the test could pass without any
    // conversion taking place.
    ASSERT_EQ(test::openError(table(QStringLiteral("Valves.DAT"))),
              store::ErrorCode::NotCorrectVersion);
    // Taken after the tables are closed and before the walk, as the reference for both the
    // unchanged files and the changed one.
    auto before = test::snapshot(databases);

    EXPECT_TRUE(UpdateTables(databases, dialogs));

    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(test::namesIn(table(QStringLiteral("Schedule.DAT"))), Rows);
    EXPECT_EQ(test::namesIn(table(QStringLiteral("Glist.DAT"))), QStringList());
    EXPECT_EQ(test::namesIn(table(QStringLiteral("pumps.dat"))), Rows.mid(1));
    EXPECT_EQ(test::namesIn(table(QStringLiteral("Valves.DAT"))), Rows);
    auto after = test::snapshot(databases);
    // Equal rows would not be enough here, since a needless rewrite could keep them; the bytes
    // must be the same.
    for (const QString& current :
         {QStringLiteral("Schedule.DAT"), QStringLiteral("Glist.DAT"), QStringLiteral("pumps.dat")})
        EXPECT_EQ(after.value(current), before.value(current)) << current.toStdString();
    // The counterpart of the loop above: the old table's file must have been rewritten.
    EXPECT_NE(after.value(QStringLiteral("Valves.DAT")),
              before.value(QStringLiteral("Valves.DAT")));
}

// A table converted in place keeps its rights; a lock file made for it gets the folder's.
TEST_F(UpdateTablesTest, AConvertedTableKeepsItsRightsAndItsNewLockFileGetsTheFolders) {
    test::forEachSharedFolder(
        app.path(), [&](const test::SharedFolder& kind, const QString& folder) {
            const QString valves = QDir(folder).filePath(QStringLiteral("Valves.DAT"));
            test::makeOldTable(valves, Rows);
            // Removes any lock file already there, so that the one checked below is made during
            // the walk and not by the helper that wrote the table.
            QFile::remove(QDir(folder).filePath(QStringLiteral("Valves.IDX")));
            // Set after the table is written and unlike the folder's usual rights, so that rights
            // kept can be told from rights given anew.
            test::giveOddRights(valves);
            EXPECT_TRUE(UpdateTables(folder, dialogs));
            EXPECT_EQ(test::namesIn(valves), Rows);
            test::expectOddRights(valves);
            test::expectFolderRights(QDir(folder).filePath(QStringLiteral("Valves.IDX")), kind);
        });
}

TEST_F(UpdateTablesTest, SecondWalkChangesNothing) {
    test::makeCurrentTable(table(QStringLiteral("Schedule.DAT")), Rows);
    test::makeOldTable(table(QStringLiteral("Old.DAT")), Rows);
    ASSERT_TRUE(UpdateTables(databases, dialogs));
    // Covers the whole application folder, not just the databases, so a file left anywhere in it
    // by the second walk would show up as a difference.
    const auto afterFirst = test::snapshot(app.path());

    EXPECT_TRUE(UpdateTables(databases, dialogs));

    EXPECT_EQ(test::snapshot(app.path()), afterFirst);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(test::namesIn(table(QStringLiteral("Old.DAT"))), Rows);
}

// Every table here is in the old format, so a visit to the wrong folder would change its bytes.
// Only the one directly in Databases may be converted; the nested Backup folder is passed over
// like the list folders.
TEST_F(UpdateTablesTest, ListsFoldersAreNotVisited) {
    const QString standard = app.mkdir(QStringLiteral("Lists/Standardlists"));
    const QString source = app.mkdir(QStringLiteral("Lists/Source lists"));
    const QString nested = app.mkdir(QStringLiteral("Databases/Backup"));
    test::makeOldTable(QDir(standard).filePath(QStringLiteral("Fire safety.DAT")), Rows);
    test::makeOldTable(QDir(source).filePath(QStringLiteral("Batterier.DAT")), Rows);
    test::makeOldTable(QDir(nested).filePath(QStringLiteral("Schedule.DAT")), Rows);
    test::makeOldTable(table(QStringLiteral("Schedule.DAT")), Rows);
    const auto before = test::snapshot(app.path());

    EXPECT_TRUE(UpdateTables(databases, dialogs));

    const auto after = test::snapshot(app.path());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // Keys are paths relative to the application folder. The prefix lets through
        // Databases/Schedule.DAT and files beside it with the same base name, while
        // Databases/Backup/Schedule.DAT does not match and is still compared.
        if (!it.key().startsWith(QLatin1String("Databases/Schedule."))) {
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        }
    }
    EXPECT_EQ(test::namesIn(table(QStringLiteral("Schedule.DAT"))), Rows);
}

TEST_F(UpdateTablesTest, EntriesThatAreNoTablesArePassedOverAndTheWalkGoesOn) {
    // A folder whose name matches the table pattern, which a walk going by names alone would try
    // to open.
    QDir(databases).mkdir(QStringLiteral("Folder.DAT"));
    QFile text(table(QStringLiteral("notes.dat")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Not a table at all\r\n");
    text.close();
    // A file of zero bytes has no header to read, a different case from the text file above, which
    // has content of the wrong kind.
    QFile empty(table(QStringLiteral("Empty.DAT")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile hidden(table(QStringLiteral(".hidden.DAT")));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.write("hidden");
    hidden.close();
    // The one real table; its conversion shows that the other entries did not end the walk.
    test::makeOldTable(table(QStringLiteral("Old.DAT")), Rows);
    const auto before = test::snapshot(databases);

    EXPECT_TRUE(UpdateTables(databases, dialogs));

    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(test::namesIn(table(QStringLiteral("Old.DAT"))), Rows);
    auto after = test::snapshot(databases);
    for (const QString& other : {QStringLiteral("Folder.DAT"), QStringLiteral("notes.dat"),
                                 QStringLiteral("Empty.DAT"), QStringLiteral(".hidden.DAT")})
        EXPECT_EQ(after.value(other), before.value(other)) << other.toStdString();
}

TEST_F(UpdateTablesTest, TableHeldByAnotherProgramIsPassedOverUnchanged) {
    const QString held = table(QStringLiteral("Schedule.DAT"));
    test::makeCurrentTable(held, Rows);
    test::makeOldTable(table(QStringLiteral("Old.DAT")), Rows);
    QProcess holder;
    // The lock has to come from another process to stand for another running program. The helper
    // gets the table's path as its only argument.
    holder.start(test::buildPath(FILEUP_LOCKHOLDER), {held});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    // A started process does not yet hold the table, so wait for its answer; it prints a line
    // beginning with "failed" instead when the table won't open.
    ASSERT_EQ(holder.readLine().trimmed(), "locked");
    // Confirms from this side that the lock is in force before the walk is tried.
    ASSERT_EQ(test::openError(held), store::ErrorCode::TableInUse);
    const QByteArray heldBefore = test::snapshot(databases).value(QStringLiteral("Schedule.DAT"));

    const bool done = UpdateTables(databases, dialogs);

    // The helper waits on its standard input, so closing the channel makes it close the table and
    // exit. This must come before the rows of the held table are read below, which would otherwise
    // fail as in use.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(30000));
    EXPECT_TRUE(done);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(test::snapshot(databases).value(QStringLiteral("Schedule.DAT")), heldBefore);
    EXPECT_EQ(test::namesIn(held), Rows);
    EXPECT_EQ(test::namesIn(table(QStringLiteral("Old.DAT"))), Rows);
}

TEST_F(UpdateTablesTest, FailedUpgradeShowsTheStoresMessageAndEndsTheWalk) {
    const QStringList names = {QStringLiteral("A.DAT"), QStringLiteral("B.DAT"),
                               QStringLiteral("C.DAT"), QStringLiteral("D.DAT"),
                               QStringLiteral("E.DAT")};
    for (const QString& name : names) {
        if (name == QLatin1String("C.DAT"))
            test::makeBrokenOldTable(table(name));
        else
            test::makeOldTable(table(name), Rows);
    }
    // The message the store gives for this table, taken from a copy.
    const QString copy = app.file(QStringLiteral("C.DAT"));
    // Upgrading the copy gets the expected text without touching the table that the walk is to
    // meet.
    ASSERT_TRUE(QFile::copy(table(QStringLiteral("C.DAT")), copy));
    QString expected;
    try {
        store::Table probe;
        probe.setTableName(copy);
        probe.upgradeTable();
    } catch (const store::DbError& e) {
        expected = e.message();
    }
    ASSERT_FALSE(expected.isEmpty()) << "the broken table upgraded";
    // The folder's listing order is not assumed to be alphabetical, so it is recorded before the
    // walk. If it runs from A to E, A and B must be converted and D and E must still be old.
    const QStringList order = store::tableFiles(databases);
    const QByteArray brokenBefore = test::snapshot(databases).value(QStringLiteral("C.DAT"));

    EXPECT_FALSE(UpdateTables(databases, dialogs));

    // A failed upgrade must leave the original bytes in place.
    EXPECT_EQ(test::snapshot(databases).value(QStringLiteral("C.DAT")), brokenBefore);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::Kind::Error);
    EXPECT_EQ(dialogs.shown[0].text, expected);
    // Tables before the broken one in the walk are converted, the rest are not visited.
    bool reached = false;
    for (const QString& path : order) {
        const QString name = QFileInfo(path).fileName();
        if (name == QLatin1String("C.DAT")) {
            // The broken table itself belongs to neither group, so it only marks the change from
            // one to the other.
            reached = true;
            continue;
        }
        if (reached) {
            EXPECT_EQ(test::openError(path), store::ErrorCode::NotCorrectVersion)
                << name.toStdString();
        } else {
            EXPECT_EQ(test::namesIn(path), Rows) << name.toStdString();
        }
    }
}

// Uses no fixture, because the fixture creates the Databases folder that has to be missing here.
TEST(UpdateTablesFolder, MissingOrEmptyFolderGivesAnEmptyWalk) {
    test::TestFolder app;
    ScriptedDialogs dialogs;
    EXPECT_TRUE(UpdateTables(app.file(QStringLiteral("Databases")), dialogs));
    EXPECT_TRUE(UpdateTables(app.mkdir(QStringLiteral("Empty")), dialogs));
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // The walk must not create the folder it was asked to look in.
    EXPECT_FALSE(QDir(app.file(QStringLiteral("Databases"))).exists());
}

} // namespace
