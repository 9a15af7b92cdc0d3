/*
 * Runs the real setup program on new folders and checks what it leaves there, both the tree of
 * files and the contents of tables, settings and logo. The expected contents come from the same
 * text lists that setup reads, through the helpers for the installed tree. Most checks share one
 * installation and only read it. Those that run setup a second time, make a template or feed it a
 * broken list use folders of their own, since they change what they look at.
 */
#include "installedtree.h"
#include "launcher/templatefolder.h"
#include "store/catalogue.h"
#include "store/table.h"
#include "testfolder.h"

#include "files.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <gtest/gtest.h>

namespace store = korvex::store;
namespace test = korvex::test;

namespace {

QString listsSource() {
    return QDir(test::sourceDir()).filePath(QStringLiteral("data/lists"));
}

// The exit code stays -1 until setup has ended by itself, so a timeout or a crash cannot be taken
// for success (0) or for a reported error (1).
struct SetupRun {
    int exitCode = -1;
    QString out;
    QString err;
};

SetupRun runSetup(const QString& appFolder, const QString& lists = listsSource(),
                  const QStringList& options = {}) {
    QProcess setup;
    // Options go before the two folders on the command line.
    setup.start(test::buildPath(KORVEX_SETUP), options + QStringList{appFolder, lists});
    SetupRun run;
    if (!setup.waitForFinished(120000))
        return run;
    // After a crash exitCode() means nothing, so only a normal exit is passed on.
    run.exitCode = setup.exitStatus() == QProcess::NormalExit ? setup.exitCode() : -1;
    run.out = QString::fromUtf8(setup.readAllStandardOutput());
    run.err = QString::fromUtf8(setup.readAllStandardError());
    return run;
}

// Reads only the definitions of the table, without opening it for its rows.
store::TableDefs defsOf(const QString& path) {
    store::Table table;
    table.setTableName(path);
    table.readDefs();
    return table.defs();
}

// The rows of a table in the order of index (storage order when empty), fields by name.
QList<QStringList> rowsOf(const QString& path, const QStringList& fields,
                          const QString& index = {}) {
    store::Table table;
    table.setTableName(path);
    table.setIndexName(index);
    table.open();
    QList<QStringList> rows;
    for (table.first(); !table.eof(); table.next()) {
        QStringList row;
        for (const QString& field : fields)
            row.append(table.text(field));
        rows.append(row);
    }
    table.close();
    return rows;
}

// The installation is made once for the whole suite and shared through static pointers, so a test
// here must not change the folder. A test that writes needs a folder of its own.
class SetupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new test::TestFolder;
        first = new SetupRun(runSetup(folder->path()));
    }
    static void TearDownTestSuite() {
        delete first;
        delete folder;
    }
    static QString path(const QString& relative) { return folder->file(relative); }

    static test::TestFolder* folder;
    static SetupRun* first;
};
test::TestFolder* SetupTest::folder = nullptr;
SetupRun* SetupTest::first = nullptr;

TEST_F(SetupTest, MakesExactlyTheDataFoldersTablesAndFiles) {
    ASSERT_EQ(first->exitCode, 0) << first->err.toStdString();
    // Equality in both directions: a stray file fails as much as a missing one.
    EXPECT_EQ(test::treeOf(folder->path()), test::expectedDataTree(listsSource()));
    // The expected tree is built from the same source folder, so if that were empty both trees
    // would still agree. The minimum counts rule this out.
    EXPECT_GE(test::listSources(listsSource(), QStringLiteral("Standardlists")).size(), 3);
    EXPECT_GE(test::listSources(listsSource(), QStringLiteral("Source lists")).size(), 4);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Lists/Source lists/Batterier.DAT"))));
}

// The package's template of a new folder: all of it but the calendar identity, which each
// folder made from it makes for itself.
TEST(SetupTemplateTest, IsTheDataFolderWithoutTheCalendarIdentity) {
    test::TestFolder folder;
    const SetupRun run = runSetup(folder.path(), listsSource(), {QStringLiteral("--template")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList expected = test::expectedDataTree(listsSource());
    // Everything else must be equal, so the template can lack this one file and nothing more.
    expected.removeOne(QStringLiteral("Databases/Calendar.id"));
    EXPECT_EQ(test::treeOf(folder.path()), expected);

    // A folder the korvex command makes from it holds what the run command installs.
    test::TestFolder made;
    // The copy has to bring back the full tree, including the Calendar.id that the template lacks.
    korvex::launcher::makeFromTemplate(made.path(), folder.path());
    EXPECT_EQ(test::treeOf(made.path()), test::expectedDataTree(listsSource()));
}

// The layout is kept as a function and called inside the test, which compares the installed file
// with the layout the program itself uses.
struct InstalledTable {
    const char* name;
    store::TableDefs (*layout)();
};

// A suite of its own to GoogleTest, so the inherited set-up runs again and the static pointers get
// a second installation after the first has been taken down.
class InstalledTableTest : public SetupTest,
                           public ::testing::WithParamInterface<InstalledTable> {};

TEST_P(InstalledTableTest, HasItsLayoutAndNoRows) {
    const QString file = path(QStringLiteral("Databases/%1.DAT").arg(GetParam().name));
    EXPECT_EQ(defsOf(file), GetParam().layout());
    store::Table table;
    table.setTableName(file);
    table.open();
    EXPECT_EQ(table.recordCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, InstalledTableTest,
                         ::testing::Values(InstalledTable{"Schedule", store::layouts::schedule},
                                           InstalledTable{"ScheduleTemp",
                                                          store::layouts::scheduleTemp},
                                           InstalledTable{"Glist", store::layouts::glist}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SetupTest, ScheduleTempCarriesTheWorkingTablesFieldsAndIndex) {
    const store::TableDefs defs = defsOf(path(QStringLiteral("Databases/ScheduleTemp.DAT")));
    // The names are spelled out here. The comparison with the layout function would still pass if
    // a field were renamed there, and this one would not.
    for (const char* field : {"Start date", "End date", "Event", "Checklist", "Duration",
                              "Time type", "Postponed", "Finished"})
        EXPECT_GE(defs.fieldIndex(QLatin1String(field)), 0) << field;
    const int index = defs.indexIndex(QStringLiteral("EventStart"));
    // A negative index means not found, and must stop the test before it is used below.
    ASSERT_GE(index, 0);
    // The order counts: by event first, then by start date within the event.
    EXPECT_EQ(defs.indexes[index].fields,
              QStringList({QStringLiteral("Event"), QStringLiteral("Start date")}));
}

TEST_F(SetupTest, GlistIndexKeyIsNotUnique) {
    const store::TableDefs defs = defsOf(path(QStringLiteral("Databases/Glist.DAT")));
    const int index = defs.indexIndex(QStringLiteral("Key"));
    ASSERT_GE(index, 0);
    // Rows with equal keys must be allowed in this table.
    EXPECT_FALSE(defs.indexes[index].unique);
}

TEST_F(SetupTest, SettingsFileHoldsTheEmptyCompanySection) {
    // Compared byte for byte, with Windows line ends and the empty line after the section.
    EXPECT_EQ(korvex::test::readFile(path(QStringLiteral("Databases/Korvex.ini"))),
              "[Company]\r\n\r\n");
}

TEST_F(SetupTest, LogoIsASmallBitmap) {
    // The format is named, so the reader does not try others. The check for "BM" further down
    // looks at the file itself and does not depend on the reader.
    QImageReader reader(path(QStringLiteral("Databases/Logo.bmp")), "bmp");
    const QImage logo = reader.read();
    ASSERT_FALSE(logo.isNull()) << reader.errorString().toStdString();
    EXPECT_LE(logo.width(), 400);
    EXPECT_LE(logo.height(), 200);
    EXPECT_GE(logo.width(), logo.height());
    EXPECT_TRUE(
        korvex::test::readFile(path(QStringLiteral("Databases/Logo.bmp"))).startsWith("BM"));
}

TEST_F(SetupTest, ChecklistsHoldTheirItemsNumberedFromOne) {
    for (const QString& source :
         test::listSources(listsSource(), QStringLiteral("Standardlists"))) {
        const QString name = QFileInfo(source).completeBaseName();
        const QString file = path(QStringLiteral("Lists/Standardlists/%1.DAT").arg(name));
        const store::TableDefs defs = defsOf(file);
        EXPECT_EQ(defs.fields, store::layouts::checklistFields().fields);
        ASSERT_EQ(defs.indexes.size(), 1);
        // The index has the name of the checklist, which is why rowsOf() below gets name as its
        // index.
        EXPECT_EQ(defs.indexes[0].name, name);
        EXPECT_EQ(defs.indexes[0].fields, QStringList{QStringLiteral("Key")});

        const test::ListText text = test::readListText(source);
        // The rows are used by position from here on, so another order of columns in the text must
        // stop the test.
        ASSERT_EQ(text.columns, QStringList({QStringLiteral("Object"), QStringLiteral("Check")}));
        QList<QStringList> expected;
        // The text has no numbers; setup has to add them. The first row, say "Door" and "Closes",
        // is expected as "1", "Door", "Closes".
        for (int i = 0; i < text.rows.size(); ++i)
            expected.append(QStringList{QString::number(i + 1)} + text.rows[i]);
        EXPECT_GE(expected.size(), 10) << name.toStdString();
        EXPECT_EQ(rowsOf(file,
                         {QStringLiteral("Key"), QStringLiteral("Object"), QStringLiteral("Check")},
                         name),
                  expected)
            << name.toStdString();
    }
}

TEST_F(SetupTest, SourceListsHoldTheirItems) {
    for (const QString& source : test::listSources(listsSource(), QStringLiteral("Source lists"))) {
        const QString name = QFileInfo(source).completeBaseName();
        const QString file = path(QStringLiteral("Lists/Source lists/%1.DAT").arg(name));
        EXPECT_EQ(defsOf(file), store::layouts::sourceList());

        const test::ListText text = test::readListText(source);
        ASSERT_EQ(text.columns,
                  QStringList({QStringLiteral("Item"), QStringLiteral("Out of service"),
                               QStringLiteral("Interval"), QStringLiteral("Check")}));
        EXPECT_GE(text.rows.size(), 10) << name.toStdString();
        EXPECT_LE(text.rows.size(), 30) << name.toStdString();
        const QList<QStringList> rows = rowsOf(
            file, {QStringLiteral("Item"), QStringLiteral("Interval"), QStringLiteral("Check")});
        // The loop below reads both lists with the same index and needs them equally long.
        ASSERT_EQ(rows.size(), text.rows.size()) << name.toStdString();
        // Position 1 of the text row, "Out of service", is passed over because the table holds it
        // as a boolean and not as text.
        for (int i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i], QStringList({text.rows[i][0], text.rows[i][2], text.rows[i][3]}));
        store::Table table;
        table.setTableName(file);
        table.open();
        // The lists supplied with the program must start with nothing out of service.
        for (table.first(); !table.eof(); table.next())
            EXPECT_FALSE(table.boolean(QStringLiteral("Out of service")));
    }
}

TEST(SetupAgain, KeepsWhatIsThereAndMakesOnlyWhatIsMissing) {
    test::TestFolder folder;
    ASSERT_EQ(runSetup(folder.path()).exitCode, 0);
    // The user's own work: a schedule row, company data, a logo, a shortened checklist;
    // and a source list gone.
    {
        // The braces end the table's life before setup runs and before the files are read for
        // comparison. The same goes for the checklist further down.
        store::Table schedule;
        schedule.setTableName(folder.file(QStringLiteral("Databases/Schedule.DAT")));
        schedule.open();
        schedule.append();
        schedule.setValue(QStringLiteral("Event"), QStringLiteral("Fire round"));
        schedule.setValue(QStringLiteral("Start date"), QDate(2024, 3, 1));
        schedule.post();
    }
    ASSERT_TRUE(korvex::test::writeFile(folder.file(QStringLiteral("Databases/Korvex.ini")),
                                        "[Company]\r\nName=Acme Ltd\r\n\r\n"));
    // Not even a bitmap, and still to be kept: what counts is that the file is there, not what is
    // in it.
    ASSERT_TRUE(korvex::test::writeFile(folder.file(QStringLiteral("Databases/Logo.bmp")), "mine"));
    const QString checklist = test::listSources(listsSource(), QStringLiteral("Standardlists"))[0];
    const QString checklistFile = folder.file(
        QStringLiteral("Lists/Standardlists/%1.DAT").arg(QFileInfo(checklist).completeBaseName()));
    {
        store::Table table;
        table.setTableName(checklistFile);
        table.open();
        table.first();
        // A checklist with fewer items than its text must stay as it is and not be filled up
        // again.
        table.remove();
    }
    const QString gone = folder.file(QStringLiteral("Lists/Source lists/Batterier"));
    // Both files of the table go, so setup has to make the whole table again.
    ASSERT_TRUE(QFile::remove(gone + QStringLiteral(".DAT")));
    QFile::remove(gone + QStringLiteral(".IDX"));
    // Taken after the source list is removed, so it holds just what the second run must leave
    // alone, index files included. The new list is checked by its row count instead.
    const auto before = test::treeOf(folder.path());
    QMap<QString, QByteArray> kept;
    for (const QString& entry : before)
        kept.insert(entry, korvex::test::readFile(folder.file(entry)));

    const SetupRun again = runSetup(folder.path());

    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(test::treeOf(folder.path()), test::expectedDataTree(listsSource()));
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        EXPECT_EQ(korvex::test::readFile(folder.file(it.key())), it.value())
            << it.key().toStdString();
    EXPECT_EQ(
        rowsOf(folder.file(QStringLiteral("Databases/Schedule.DAT")), {QStringLiteral("Event")}),
        QList<QStringList>{QStringList{QStringLiteral("Fire round")}});
    EXPECT_EQ(rowsOf(gone + QStringLiteral(".DAT"), {QStringLiteral("Check")}).size(),
              test::readListText(
                  QDir(listsSource()).filePath(QStringLiteral("Source lists/Batterier.tsv")))
                  .rows.size());
    // Setup names what it made, so the table that was there already must not appear in its output.
    EXPECT_TRUE(again.out.contains(QStringLiteral("Batterier.DAT")));
    EXPECT_FALSE(again.out.contains(QStringLiteral("Schedule.DAT")));
}

// A faulty source list and the part of the message that points to the fault: the line, the column
// or the value.
struct BadList {
    const char* name;
    QByteArray text;
    const char* message; // part of the error
};

class SetupBadListTest : public ::testing::TestWithParam<BadList> {};

TEST_P(SetupBadListTest, NamesTheFileAndMakesNoTableOfIt) {
    test::TestFolder lists;
    lists.mkdir(QStringLiteral("Standardlists"));
    lists.mkdir(QStringLiteral("Source lists"));
    const QString good = test::listSources(listsSource(), QStringLiteral("Standardlists"))[0];
    // A copy of a real checklist stands beside the bad list, so the only fault in the folder is
    // the one under test.
    ASSERT_TRUE(QFile::copy(good, lists.file(QStringLiteral("Standardlists/Good.tsv"))));
    ASSERT_TRUE(korvex::test::writeFile(lists.file(QStringLiteral("Source lists/Bad.tsv")),
                                        GetParam().text));
    test::TestFolder app;

    const SetupRun run = runSetup(app.path(), lists.path());

    // Exactly 1, an error that setup reported itself; a crash or a timeout would give -1.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Bad.tsv"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1String(GetParam().message))) << run.err.toStdString();
    // Neither half of the table may remain. A later run makes only what is missing and would keep
    // a broken table that it found there.
    EXPECT_FALSE(QFileInfo::exists(app.file(QStringLiteral("Lists/Source lists/Bad.DAT"))));
    EXPECT_FALSE(QFileInfo::exists(app.file(QStringLiteral("Lists/Source lists/Bad.IDX"))));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SetupBadListTest,
    ::testing::Values(
        BadList{"MissingField", "Item\tOut of service\tInterval\tCheck\nA1\tNo\tMonthly\n",
                "line 2"},
        BadList{"UnknownColumn", "Item\tColour\nA1\tRed\n", "Colour"},
        BadList{"NotYesOrNo", "Item\tOut of service\tInterval\tCheck\nA1\tMaybe\tWeekly\tX\n",
                "Maybe"},
        BadList{"TooLong",
                "Item\tOut of service\tInterval\tCheck\nA-very-long-item\tNo\tWeekly\tX\n",
                "line 2"}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
