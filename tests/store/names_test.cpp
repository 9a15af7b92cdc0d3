// Names chosen by users are data, never SQL or paths of their own.

#include "fixtures.h"

#include "store/errors.h"

#include <QDir>

using namespace korvex::store;
using korvex::test::TestFolder;

namespace {

// Creates, fills, searches and deletes tables whose names hold quotes, SQL words or unusual
// characters, and checks that they act as plain data. A neighbouring table with one row is made
// first and read again at the end, which would show a statement or path that reached beyond its
// own table. The other tests cover field names that SQLite itself uses and definitions that have
// to be refused.
class OddListNames : public ::testing::TestWithParam<QString> {};

TEST_P(OddListNames, CreatedFoundFilledAndDeleted) {
    TestFolder folder;
    ASSERT_TRUE(createTableIfMissing(folder.path(), "x", layouts::glist()));
    {
        Table bystander;
        bystander.setDatabaseName(folder.path());
        bystander.setTableName("x");
        bystander.open();
        bystander.append();
        bystander.setValue("Key", 1);
        bystander.post();
    }
    const QString list = GetParam();
    const QString path = folder.file(list + ".DAT");
    createChecklistFile(path, layouts::checklistFields().fields);
    {
        Table t;
        t.setTableName(path);
        t.setIndexName(listName(path));
        t.setOpenMode(Table::OpenMode::Exclusive);
        t.open();
        EXPECT_EQ(t.defs().indexes.value(0).name, list);
        for (int k = 3; k >= 1; --k) {
            t.append();
            t.setValue("Key", k);
            // Text longer than its field is refused, so the 200-letter name is cut to its first
            // 50.
            t.setValue("Object", list.left(50));
            t.post();
        }
        EXPECT_TRUE(t.findKey({2}));
        EXPECT_EQ(t.recNo(), 2);
        EXPECT_TRUE(t.locate("Object", list.left(50)));
        t.close();
        t.deleteTable();
        EXPECT_FALSE(t.exists());
    }
    // deleteTable has to take every file of the odd table with it, hidden ones included, and leave
    // the neighbour's two.
    EXPECT_EQ(QDir(folder.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"x.DAT", "x.IDX"}));
    Table bystander;
    bystander.setDatabaseName(folder.path());
    bystander.setTableName("x");
    bystander.setIndexName("Key");
    bystander.open();
    EXPECT_EQ(bystander.recordCount(), 1);
    EXPECT_EQ(bystander.defs(), layouts::glist());
}

INSTANTIATE_TEST_SUITE_P(Names, OddListNames,
                         ::testing::Values(QStringLiteral("O'Brien \"A\"; DROP TABLE x"),
                                           QString(200, QLatin1Char('n')),
                                           QStringLiteral("korvex_rows"),
                                           QStringLiteral("Åsa's list ✓")));

TEST(OddFieldNames, RowNumberNamesStillWork) {
    TestFolder folder;
    TableDefs defs;
    // SQLite answers to both names as its own row number, and a column of that name hides it;
    // bookmarks must still find their row.
    defs.fields = {{"rowid", FieldType::Integer, 0}, {"OID", FieldType::Text, 5}};
    defs.indexes = {{"ByRowid", {"ROWID"}, false}};
    ASSERT_TRUE(createTableIfMissing(folder.path(), "Odd", defs));
    Table t;
    t.setDatabaseName(folder.path());
    t.setTableName("Odd");
    t.setIndexName("byrowid");
    t.open();
    // Through the index the order is 10, 20, 30, so first() stands on 10 and last() on 30.
    for (int v : {30, 10, 20}) {
        t.append();
        t.setValue("rowid", v);
        t.post();
    }
    t.first();
    EXPECT_EQ(t.integer("rowid"), 10);
    const Table::Bookmark b = t.bookmark();
    t.last();
    t.gotoBookmark(b);
    EXPECT_EQ(t.integer("ROWID"), 10);
}

TEST(BadDefinitions, AreRefusedBeforeAnyFile) {
    TestFolder folder;
    // In turn: no fields, a text field of size 0, two names that differ only in case, an index on
    // a field that does not exist, and an empty field name.
    const QList<TableDefs> bad = {
        TableDefs{}, TableDefs{{{"A", FieldType::Text, 0}}, {}},
        TableDefs{{{"A", FieldType::Integer, 0}, {"a", FieldType::Integer, 0}}, {}},
        TableDefs{{{"A", FieldType::Integer, 0}}, {{"I", {"B"}, false}}},
        TableDefs{{{"", FieldType::Integer, 0}}, {}}};
    for (const TableDefs& d : bad) {
        Table t;
        t.setDatabaseName(folder.path());
        t.setTableName("Bad");
        t.setDefs(d);
        try {
            t.createTable();
            // Unlike FAIL, this does not return, so the remaining definitions are still tried.
            ADD_FAILURE();
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), ErrorCode::BadDefinition);
        }
    }
    EXPECT_TRUE(QDir(folder.path())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
}

} // namespace
