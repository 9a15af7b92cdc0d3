// The catalogue: the names, layouts and files of the application's tables.

#include "fixtures.h"

#include "store/catalogue.h"
#include "store/errors.h"

#include <QDir>
#include <QFile>

using namespace korvex::store;
using korvex::test::TestFolder;

namespace {

// Only the folder and the extension are cut, the extension in either letter case: "Pumps.dat" and
// "Pumps.DAT" both give "Pumps". A name without either comes back unchanged.
TEST(Catalogue, ListNames) {
    EXPECT_EQ(listName("/x/Fire protection1 yr.DAT"), "Fire protection1 yr");
    EXPECT_EQ(listName("abc"), "abc");
    EXPECT_EQ(listName("Pumps.dat"), "Pumps");
}

TEST(Catalogue, LayoutsMatchTheInstallation) {
    const TableDefs s = layouts::schedule();
    QStringList names;
    for (const FieldDef& f : s.fields)
        names << f.name;
    EXPECT_EQ(names, QStringList({"Start date", "Event", "Checklist", "Duration", "Time type",
                                  "Postponed", "Finished", "Resource", "Notes", "Work amount"}));
    EXPECT_EQ(s.indexes.size(), 1);
    EXPECT_EQ(s.indexes[0].fields, QStringList({"Event", "Start date"}));
    const TableDefs m = layouts::scheduleTemp();
    EXPECT_GE(m.fieldIndex("End date"), 0);
    EXPECT_GE(m.indexIndex("eventstart"), 0);
    // A field that both layouts have must be at least as wide in the temporary one, so that a
    // value that fits Schedule fits there too. Fields that only the temporary layout has, such as
    // "End date", are passed over.
    for (const FieldDef& f : m.fields) {
        if (s.fieldIndex(f.name) >= 0) {
            EXPECT_GE(f.size, s.fields[s.fieldIndex(f.name)].size) << f.name.toStdString();
        }
    }
    EXPECT_FALSE(layouts::glist().indexes[0].unique);
}

TEST(Catalogue, FilesMatchWithoutLetterCase) {
    TestFolder folder;
    ASSERT_TRUE(createTableIfMissing(folder.path(), "pumps.dat", layouts::sourceList()));
    Table t;
    t.setDatabaseName(folder.path());
    t.setTableName("Pumps.DAT");
    EXPECT_TRUE(t.exists());
    t.open();
    // The base name keeps the letters it was created with, while the extension ends up as .DAT
    // although creation asked for .dat.
    EXPECT_EQ(QFileInfo(t.filePath()).fileName(), "pumps.DAT");
    t.close();
    // Gives the file a lower-case extension on disk, so that the listing and the open of PUMPS.DAT
    // below have to match it without regard to case.
    QDir().rename(folder.file("pumps.DAT"), folder.file("pumps.dat"));
    QDir().mkdir(folder.file("Sub.Dat"));
    QFile hidden(folder.file(".hidden.DAT"));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.close();
    QStringList found;
    for (const QString& p : tableFiles(folder.path()))
        found << QFileInfo(p).fileName();
    // Makes the comparison independent of the order in which the folder is walked. By character
    // code "." sorts before "S", and "S" before "p".
    found.sort();
    EXPECT_EQ(found, QStringList({".hidden.DAT", "Sub.Dat", "pumps.dat"}));
    Table byPath;
    byPath.setTableName(folder.file("PUMPS.DAT"));
    // A full path given as the table name also sets the folder.
    EXPECT_EQ(byPath.databaseName(), folder.path());
    byPath.open();
    EXPECT_EQ(byPath.recordCount(), 0);
    EXPECT_TRUE(tableFiles(folder.file("missing")).isEmpty());
}

TEST(Catalogue, ChecklistOpensOnlyOnItsListNamedIndex) {
    TestFolder folder;
    const QString path = folder.file("Fire protection.DAT");
    createChecklistFile(path, layouts::checklistFields().fields);
    Table t;
    t.setTableName(path);
    t.setIndexName("fire PROTECTION");
    t.open();
    EXPECT_EQ(t.defs().indexes.size(), 1);
    EXPECT_EQ(t.defs().indexes[0].name, "Fire protection");
    t.close();
    // The .DAT and .IDX files move together, so they still belong to each other. The index inside
    // keeps the name "Fire protection", which is why asking for "Renamed" must fail.
    ASSERT_TRUE(QFile::rename(path, folder.file("Renamed.DAT")));
    ASSERT_TRUE(QFile::rename(folder.file("Fire protection.IDX"), folder.file("Renamed.IDX")));
    Table renamed;
    renamed.setTableName(folder.file("Renamed.DAT"));
    renamed.setIndexName(listName("Renamed.DAT"));
    try {
        renamed.open();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::IndexNotFound);
    }
    EXPECT_FALSE(renamed.isOpen());
}

TEST(Catalogue, CreateTwiceIsRefused) {
    TestFolder folder;
    EXPECT_TRUE(createTableIfMissing(folder.path(), "Glist", layouts::glist()));
    // False means that a table was already there; "GLIST" finds "Glist". createTable below throws
    // in the same situation.
    EXPECT_FALSE(createTableIfMissing(folder.path(), "GLIST", layouts::glist()));
    Table t;
    t.setDatabaseName(folder.path());
    t.setTableName("glist");
    t.setDefs(layouts::glist());
    try {
        t.createTable();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::TableExists);
    }
    t.readDefs();
    EXPECT_EQ(t.defs(), layouts::glist());
    t.deleteTable();
    EXPECT_FALSE(t.exists());
    // Hidden files are listed as well, so a lock or building file left behind by the deletion
    // would fail the test.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
