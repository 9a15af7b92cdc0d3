// Tables of the older storage format: refused with 12035, upgraded in place, and a damaged
// one fails its upgrade and stays as it was.

#include "fixtures.h"
#include "oldformat.h"

#include "store/errors.h"
#include "store/format.h"

#include "files.h"
#include <QCryptographicHash>
#include <QFile>

using namespace korvex::store;
using korvex::test::TestFolder;

namespace {

// Writes tables in the older format from generated rows and follows them through refusal, upgrade
// and reading back. The same row generator supplies both the rows written and the values expected,
// with nulls, negative numbers, quotes and line breaks among them. The failure tests compare the
// bytes of the file before and after, since a failed or refused upgrade must not alter it.
QList<QVariantList> sampleRows(const TableDefs& defs, int count) {
    QList<QVariantList> rows;
    for (int r = 0; r < count; ++r) {
        QVariantList row;
        for (const FieldDef& f : defs.fields) {
            switch (f.type) {
            case FieldType::Integer:
                // Row 1 is null; with five rows the others give -3, 11, 18 and 25, so a negative
                // number is among them.
                row << (r == 1 ? QVariant() : QVariant(r * 7 - 3));
                break;
            case FieldType::Date:
                // Row 2 is null; row 0 is 1999-12-31 and row 1 is 40 days on, 2000-02-09.
                row << (r == 2 ? QVariant() : QVariant(QDate(1999, 12, 31).addDays(r * 40)));
                break;
            case FieldType::Boolean:
                row << (r % 2 == 0);
                break;
            case FieldType::Memo:
                row << QString("Memo \"%1\"\nline").arg(r);
                break;
            case FieldType::Text:
                // Holds a quote and is cut to the field size, so it always fits: row 0 of Event
                // gives 0'Event.
                row << QString("%1'%2").arg(QString::number(r), f.name).left(f.size);
                break;
            }
        }
        rows << row;
    }
    return rows;
}

struct Layout {
    const char* name;
    // A function rather than a value, so the layout is built when the test runs and not while the
    // suites are being registered.
    TableDefs (*defs)();
};

class OldFormat : public ::testing::TestWithParam<Layout> {
protected:
    TestFolder folder;
};

TEST_P(OldFormat, RefusedThenUpgradedKeepingEverything) {
    const TableDefs defs = GetParam().defs();
    const QList<QVariantList> rows = sampleRows(defs, 5);
    korvex::oldformat::writeTable(folder.file("Old.DAT"), defs, rows);
    Table t;
    t.setDatabaseName(folder.path());
    t.setTableName("Old");
    try {
        t.open();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::NotCorrectVersion);
        EXPECT_EQ(e.message(), "The table 'Old' is not the correct version");
    }
    t.upgradeTable();
    t.open();
    EXPECT_EQ(t.defs(), defs);
    ASSERT_EQ(t.recordCount(), rows.size());
    int r = 0;
    // With no index set, rows come in storage order, which has to match the order written.
    for (t.first(); !t.eof(); t.next(), ++r) {
        for (int c = 0; c < defs.fields.size(); ++c) {
            const QVariant want = rows[r][c];
            const QVariant got = t.value(defs.fields[c].name);
            // Checked apart from the text, because a null and an empty text both turn into an
            // empty string.
            EXPECT_EQ(got.isValid(), want.isValid()) << r << " " << c;
            if (want.isValid()) {
                EXPECT_EQ(got.toString(), want.toString()) << r << " " << c;
            }
        }
    }
    t.close();
    const QByteArray upgraded = korvex::test::readFile(folder.file("Old.DAT"));
    t.upgradeTable(); // a current table is left as it is
    EXPECT_EQ(korvex::test::readFile(folder.file("Old.DAT")), upgraded);
}

// The layout's name becomes part of the test name, where GoogleTest accepts only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, OldFormat,
                         ::testing::Values(Layout{"Schedule", layouts::schedule},
                                           Layout{"ScheduleTemp", layouts::scheduleTemp},
                                           Layout{"Glist", layouts::glist},
                                           Layout{"SourceList", layouts::sourceList}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(OldFormatDamaged, UpgradeFailsAndLeavesTheTable) {
    TestFolder folder;
    korvex::oldformat::writeTable(folder.file("Schedule.DAT"), layouts::schedule(),
                                  sampleRows(layouts::schedule(), 3));
    korvex::oldformat::damageTable(folder.file("Schedule.DAT"));
    // Read after the damage, so the comparison is with the damaged file.
    const QByteArray before = korvex::test::readFile(folder.file("Schedule.DAT"));
    Table t;
    t.setDatabaseName(folder.path());
    t.setTableName("Schedule");
    try {
        t.upgradeTable();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::Damaged);
        EXPECT_TRUE(e.message().contains("Schedule")) << e.what();
        EXPECT_TRUE(e.message().contains("damaged")) << e.what();
    }
    EXPECT_EQ(korvex::test::readFile(folder.file("Schedule.DAT")), before);
    try {
        // Still refused for its version: the failed upgrade did not mark the table as current.
        t.open();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::NotCorrectVersion);
    }
}

TEST(OldFormatDamaged, NewerFormatIsNotTouched) {
    TestFolder folder;
    createTableIfMissing(folder.path(), "Glist", layouts::glist());
    QFile f(folder.file("Glist.DAT"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // SQLite keeps the user version in bytes 60 to 63 of the file, high byte first, so these four
    // bytes set it to 9.
    f.seek(60);
    const char v9[4] = {0, 0, 0, 9};
    f.write(v9, 4);
    f.close();
    const QByteArray before = korvex::test::readFile(folder.file("Glist.DAT"));
    Table t;
    t.setDatabaseName(folder.path());
    t.setTableName("Glist");
    for (int i = 0; i < 2; ++i) {
        try {
            // The first pass opens and the second upgrades; both must refuse.
            i == 0 ? t.open() : t.upgradeTable();
            FAIL();
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), ErrorCode::NewerVersion);
        }
    }
    EXPECT_EQ(korvex::test::readFile(folder.file("Glist.DAT")), before);
}

} // namespace
