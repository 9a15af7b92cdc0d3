// The files of tables get the rights of the folder they are made in, so that everyone the
// folder lets in can use them, and a table replaced whole keeps the rights it had.

#include "fixtures.h"
#include "sharedfolders.h"

#include "store/files.h"
#include "store/guards.h"
#include "store/replacement.h"

#include <QDir>
#include <QFile>

using namespace korvex::store;
using namespace korvex::test;

namespace {

void openShared(Table& t, const QString& folder, const QString& name) {
    t.setDatabaseName(folder);
    t.setTableName(name);
    t.open();
}

TEST(TableRights, EveryFileOfATableGetsTheRightsOfItsFolder) {
    TestFolder parent;
    forEachSharedFolder(parent.path(), [](const SharedFolder& kind, const QString& folder) {
        ASSERT_TRUE(createTableIfMissing(folder, "Pumps", layouts::schedule()));
        const QDir dir(folder);
        expectFolderRights(dir.filePath("Pumps.DAT"), kind);
        expectFolderRights(dir.filePath("Pumps.IDX"), kind);

        // SQLite gives its journal the rights of the table.
        Table t;
        openShared(t, folder, "Pumps");
        {
            LockedWork work(t);
            t.append();
            t.setValue("Event", "Pump 1");
            t.post();
            ASSERT_TRUE(QFile::exists(dir.filePath("Pumps.DAT-journal")));
            expectFolderRights(dir.filePath("Pumps.DAT-journal"), kind);
            work.commit();
        }
        t.close();

        // The lock file, made again when it went.
        ASSERT_TRUE(QFile::remove(dir.filePath("Pumps.IDX")));
        openShared(t, folder, "Pumps");
        expectFolderRights(dir.filePath("Pumps.IDX"), kind);
        EXPECT_EQ(t.recordCount(), 1);
    });
}

TEST(TableRights, ATableReplacedWholeKeepsTheRightsOfTheOldOne) {
    TestFolder folder;
    ASSERT_TRUE(createTableIfMissing(folder.path(), "Pumps", layouts::schedule()));
    const QString dat = folder.file("Pumps.DAT");
    giveOddRights(dat);
    TableReplacement replacement(dat, layouts::schedule());
    {
        Table t;
        t.setTableName(replacement.tempPath());
        t.open();
        t.append();
        t.setValue("Event", "New");
        t.post();
    }
    replacement.finish();
    expectOddRights(dat);
    Table t;
    openShared(t, folder.path(), "Pumps");
    EXPECT_EQ(t.recordCount(), 1);
}

} // namespace
