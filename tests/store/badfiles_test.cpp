// Files that are not sound tables give a clear error and stay byte for byte as they were;
// read-only and missing companions behave the same for every user.

#include "fixtures.h"

#include "store/errors.h"
#include "store/format.h"
#include "store/schema.h"

#include "files.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <functional>
#include <sqlite3.h>

using namespace korvex::store;
using korvex::test::ScheduleFolder;
using korvex::test::TestFolder;

namespace {

// One kind of unsound X.DAT and the error it must give.
struct BadFile {
    const char* name;
    // Makers check their own work with ASSERT, which returns only from the maker, so the test body
    // still runs on after a failed preparation.
    void (*make)(const QString& folder);
    int code;
};

void textFile(const QString& folder) {
    ASSERT_TRUE(korvex::test::writeFile(folder + "/X.DAT", "Key;Object;Check\n1;Pump;Leaks\n"));
}
// SQLite itself opens a file of no bytes as a new, empty database, so the refusal has to come from
// the store.
void emptyFile(const QString& folder) {
    ASSERT_TRUE(korvex::test::writeFile(folder + "/X.DAT", QByteArray()));
}
// Cuts the end off a real table. The header at the front still carries the store's marks, which is
// why the error is Damaged and not NotATable.
void truncatedTable(const QString& folder) {
    createTableIfMissing(folder, "X", layouts::schedule());
    QFile f(folder + "/X.DAT");
    ASSERT_TRUE(f.resize(f.size() - 1000));
}
// A sound database, but without the store's own tables and marks.
void foreignSqlite(const QString& folder) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(folder + "/X.DAT").constData(), &db);
    sqlite3_exec(db, "CREATE TABLE notes(a TEXT); INSERT INTO notes VALUES('hello');", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
}
void folderNamedDat(const QString& folder) {
    QDir().mkdir(folder + "/X.DAT");
}
// The length 16 is given because the signature ends in a zero byte, at which a QByteArray made
// from the bare literal would stop. With the 20 bytes after it the file has 36 bytes, short of the
// 100 of a full SQLite header.
void halfHeader(const QString& folder) {
    ASSERT_TRUE(korvex::test::writeFile(folder + "/X.DAT", QByteArray("SQLite format 3\0", 16) +
                                                               QByteArray(20, '\1')));
}

class BadFiles : public ::testing::TestWithParam<BadFile> {};

// Runs the three ways into a table file on one handle, then a read-only open, and compares the
// folder before and after. No refusal may write, repair or leave a journal behind.
TEST_P(BadFiles, RefusedClearlyAndLeftAlone) {
    TestFolder folder;
    GetParam().make(folder.path());
    const auto before = korvex::test::snapshot(folder.path());
    Table t;
    t.setDatabaseName(folder.path());
    // Lower case on purpose: the file is X.DAT, so the name is matched without regard to case,
    // while the messages quote it as it was set here.
    t.setTableName("x");
    using Step = void (*)(Table&);
    // The lambdas capture nothing, so each converts to the plain function pointer Step and the
    // list has a single element type.
    for (Step step : {Step([](Table& h) { h.open(); }), Step([](Table& h) { h.readDefs(); }),
                      Step([](Table& h) { h.upgradeTable(); })}) {
        try {
            step(t);
            ADD_FAILURE() << "accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), GetParam().code) << e.what();
            EXPECT_TRUE(e.message().contains("'x'")) << e.what();
        }
        // The next step uses the same handle, so a refused one must leave it closed.
        EXPECT_FALSE(t.isOpen());
    }
    t.setOpenMode(Table::OpenMode::ReadOnly);
    EXPECT_THROW(t.open(), DbError);
    EXPECT_EQ(korvex::test::snapshot(folder.path()), before);
    // A refused file still counts as existing, even the folder that bears a table's name.
    EXPECT_TRUE(t.exists());
}

// The SQLite signature divides the codes: a file without it, or one that is sound but foreign, is
// NotATable; a file that begins as a table and then breaks off is Damaged.
INSTANTIATE_TEST_SUITE_P(Kinds, BadFiles,
                         ::testing::Values(BadFile{"text", textFile, ErrorCode::NotATable},
                                           BadFile{"empty", emptyFile, ErrorCode::NotATable},
                                           BadFile{"truncated", truncatedTable, ErrorCode::Damaged},
                                           BadFile{"foreign", foreignSqlite, ErrorCode::NotATable},
                                           BadFile{"folder", folderNamedDat, ErrorCode::NotATable},
                                           BadFile{"halfheader", halfHeader, ErrorCode::Damaged}),
                         [](const auto& p) { return std::string(p.param.name); });

// A sound Schedule whose row table's statement was then rewritten, from one text to another.
void rewriteRowTable(const QString& folder, const char* from, const char* to) {
    createTableIfMissing(folder, "X", layouts::schedule());
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(folder + "/X.DAT").constData(), &db);
    // SQLite refuses an UPDATE of its schema table unless this is switched on for the connection.
    sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE sqlite_schema SET sql=replace(sql,?,?) WHERE name='korvex_rows'",
                       -1, &st, nullptr);
    // SQLITE_STATIC makes SQLite keep the pointers without copying, so both texts must live until
    // the statement is finalized.
    sqlite3_bind_text(st, 1, from, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, to, -1, SQLITE_STATIC);
    sqlite3_step(st);
    sqlite3_finalize(st);
    // Proves that the row table was found under this name; without it a renamed table would leave
    // the file sound and the case would test nothing.
    EXPECT_EQ(sqlite3_changes(db), 1);
    // A new schema version, so that no connection keeps the statement it read before.
    sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &st, nullptr);
    sqlite3_step(st);
    // The old number is read before the finalize below, which ends the life of the column value. A
    // stored 5, for example, is written back as 6.
    const QByteArray bump =
        "PRAGMA schema_version=" + QByteArray::number(sqlite3_column_int64(st, 0) + 1);
    sqlite3_finalize(st);
    sqlite3_exec(db, bump.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
void columnOfAnotherType(const QString& folder) {
    rewriteRowTable(folder, R"("Duration" INTEGER)", R"("Duration" NUMBER)");
}
// Under NOCASE SQLite takes 'pumps' and 'Pumps' as equal, so the column compares otherwise than
// its definition says.
void columnComparedOtherwise(const QString& folder) {
    rewriteRowTable(folder, R"("Event" TEXT)", R"("Event" TEXT COLLATE NOCASE)");
}
// The quotes and the type in the search text keep the replacement to the column's own declaration.
void columnMissing(const QString& folder) {
    rewriteRowTable(folder, R"("Event" TEXT)", R"("Events" TEXT)");
}
// A table made as the store makes it, in a file that keeps its text as UTF-16.
void utf16Text(const QString& folder) {
    createTableIfMissing(folder, "X", layouts::schedule());
    // SQLite fixes the text encoding when a database gets its first content, so the file has to be
    // begun anew. What else the first call made beside it stays.
    QFile::remove(folder + "/X.DAT");
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(folder + "/X.DAT").constData(), &db);
    // The encoding must be set before schema::create writes the first table. The other two marks
    // make the file pass as one of the store's, so that the encoding alone is wrong.
    const QByteArray marks = QStringLiteral("PRAGMA encoding='UTF-16le'; PRAGMA application_id=%1; "
                                            "PRAGMA user_version=%2;")
                                 .arg(format::ApplicationId)
                                 .arg(format::CurrentVersion)
                                 .toUtf8();
    sqlite3_exec(db, marks.constData(), nullptr, nullptr, nullptr);
    schema::create(db, schema::fileNames(), layouts::schedule(), "X");
    sqlite3_close(db);
}

struct UnlikeItsDefinitions {
    const char* name;
    void (*make)(const QString& folder);
    // The end of the message after the common beginning, compared in full.
    const char* why;
};

class RowTable : public ::testing::TestWithParam<UnlikeItsDefinitions> {};

// Values in such a table are not kept as posted nor read in the order the store checks its
// walks by, so a damaged index there could send a walk round in circles.
TEST_P(RowTable, UnlikeItsDefinitionsIsDamaged) {
    TestFolder folder;
    GetParam().make(folder.path());
    const auto before = korvex::test::snapshot(folder.path());
    // Exclusive is tried beside ReadOnly to show that a handle with the right to change the file
    // does not repair or rebuild it either.
    for (Table::OpenMode mode : {Table::OpenMode::ReadOnly, Table::OpenMode::Exclusive}) {
        Table t;
        t.setDatabaseName(folder.path());
        t.setTableName("x");
        t.setOpenMode(mode);
        try {
            t.open();
            ADD_FAILURE() << "opened";
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), ErrorCode::Damaged) << e.what();
            EXPECT_EQ(e.message(), QString("The table 'x' is damaged: ") + GetParam().why);
        }
    }
    EXPECT_EQ(korvex::test::snapshot(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RowTable,
    ::testing::Values(
        UnlikeItsDefinitions{"type", columnOfAnotherType,
                             "the column of the field 'Duration' is not as its definition says"},
        UnlikeItsDefinitions{"collation", columnComparedOtherwise,
                             "the column of the field 'Event' is not as its definition says"},
        UnlikeItsDefinitions{"missing", columnMissing, "the field 'Event' has no column"},
        UnlikeItsDefinitions{"utf16", utf16Text, "its text is not kept as UTF-8"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ScheduleFolder, MissingTableIsReported) {
    Table t;
    t.setDatabaseName(folder.path());
    t.setTableName("Nothing");
    try {
        t.open();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::TableNotFound);
        EXPECT_EQ(e.message(), "Table 'Nothing' does not exist");
    }
}

// The .IDX file is no condition for opening: an exclusive open finds it gone and creates it.
TEST_F(ScheduleFolder, MissingCompanionIsMadeAgain) {
    ASSERT_TRUE(QFile::remove(folder.file("Schedule.IDX")));
    Table t;
    openSchedule(t, tables::EventStart, Table::OpenMode::Exclusive);
    EXPECT_TRUE(QFile::exists(folder.file("Schedule.IDX")));
}

// Takes write permission away from paths and gives it back in TearDown, so that the temporary
// folder can be removed after the test.
class ReadOnlyFiles : public ScheduleFolder {
protected:
    void makeReadOnly(const QString& path) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        m_restore << path;
    }
    void TearDown() override {
        // Execute permission is included for the paths that are folders, which cannot be entered
        // without it on Unix.
        for (const QString& p : m_restore)
            QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList m_restore;
};

// With a read-only .IDX two handles can be open together and one can still add a row; only the
// exclusive open is refused.
TEST_F(ReadOnlyFiles, CompanionAllowsSharedAndReadOnlyOpens) {
    makeReadOnly(folder.file("Schedule.IDX"));
    Table shared, readOnly, exclusive;
    openSchedule(shared);
    addOccurrence(shared, "Pumps", QDate(2024, 1, 1)); // the .DAT is still writable
    openSchedule(readOnly, tables::EventStart, Table::OpenMode::ReadOnly);
    EXPECT_EQ(readOnly.recordCount(), 1);
    // Both handles are closed first, so that the refusal below comes from the file permission and
    // not from a table in use.
    shared.close();
    readOnly.close();
    try {
        openSchedule(exclusive, tables::EventStart, Table::OpenMode::Exclusive);
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::ReadOnlyFile);
        EXPECT_TRUE(e.message().contains("read-only")) << e.what();
    }
}

// The row is stored and its handle closed before the file becomes read-only, so the later handle
// meets the permission at its own open. Opening and reading work; edit() is refused at once,
// before a value is set or posted.
TEST_F(ReadOnlyFiles, TableFileCanBeReadButNotChanged) {
    {
        Table t;
        openSchedule(t);
        addOccurrence(t, "Pumps", QDate(2024, 1, 1));
    }
    makeReadOnly(folder.file("Schedule.DAT"));
    const auto before = korvex::test::snapshot(folder.path());
    Table t;
    openSchedule(t);
    EXPECT_EQ(t.text("Event"), "Pumps");
    try {
        t.edit();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::ReadOnlyFile);
    }
    t.close();
    EXPECT_THROW(openSchedule(t, tables::EventStart, Table::OpenMode::Exclusive), DbError);
    EXPECT_EQ(korvex::test::snapshot(folder.path()), before);
}

// Made read-only while a handle has it open: the next change is refused to every user, root
// included, the file stays as it was, and the table takes changes again once it is writable.
TEST_F(ReadOnlyFiles, MadeReadOnlyWhileOpenRefusesTheNextChange) {
    // The folder counts as well as the file, because SQLite creates its rollback journal beside
    // the database.
    for (const QString& part : {folder.file("Schedule.DAT"), folder.path()}) {
        Table t;
        openSchedule(t);
        addOccurrence(t, "Pumps", QDate(2024, 1, 1));
        {
            // Lives for this block only; its end makes the path writable again, on which the
            // remove() after the block relies.
            const korvex::test::ReadOnlyPath readOnly(part);
            const auto before = korvex::test::snapshot(folder.path());
            // Each way to begin a change must refuse by itself, and all four are tried on the same
            // handle, so one refusal may not upset the next.
            const std::function<void()> changes[] = {[&] { t.edit(); }, [&] { t.append(); },
                                                     [&] { t.remove(); }, [&] { t.lockTable(); }};
            for (const auto& change : changes) {
                try {
                    change();
                    ADD_FAILURE() << part.toStdString();
                } catch (const DbError& e) {
                    EXPECT_EQ(e.code(), ErrorCode::ReadOnlyFile) << e.what();
                }
            }
            EXPECT_EQ(korvex::test::snapshot(folder.path()), before);
        }
        // Shows that the handle recovers without being reopened. It also takes away the row, so
        // the second pass can add the same occurrence to an empty table.
        EXPECT_NO_THROW(t.remove());
    }
}

// A lock asks once, at its start: a series begun on a writable file is stored whole, and the
// first change after it is refused.
TEST_F(ReadOnlyFiles, ALockBegunOnAWritableFileFinishesItsSeries) {
    Table t;
    openSchedule(t);
    t.lockTable();
    addOccurrence(t, "Pumps", QDate(2024, 1, 1));
    {
        const korvex::test::ReadOnlyPath readOnly(folder.file("Schedule.DAT"));
        // Posted while the file is already read-only; the lock taken earlier covers it.
        addOccurrence(t, "Pumps", QDate(2024, 2, 1));
        t.unlockTable();
        try {
            t.append();
            ADD_FAILURE();
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), ErrorCode::ReadOnlyFile) << e.what();
        }
    }
    // Counts through a second handle, so that the two rows are known to be in the file and not
    // just in the first handle's view.
    Table other;
    openSchedule(other, tables::EventStart, Table::OpenMode::ReadOnly);
    EXPECT_EQ(other.recordCount(), 2);
}

// A write-protected table file is kept, as Windows keeps it, also where the folder would let
// it go.
TEST_F(ReadOnlyFiles, AWriteProtectedTableFileIsNotDeleted) {
    makeReadOnly(folder.file("Schedule.DAT"));
    Table t;
    t.setDatabaseName(folder.path());
    t.setTableName(tables::Schedule);
    try {
        t.deleteTable();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::ReadOnlyFile);
        EXPECT_TRUE(e.message().contains("read-only")) << e.what();
    }
    EXPECT_TRUE(QFile::exists(folder.file("Schedule.DAT")));
    // Both files must remain: the refusal has to come before either is removed, or the table would
    // lose its companion.
    EXPECT_TRUE(QFile::exists(folder.file("Schedule.IDX")));
}

TEST_F(ReadOnlyFiles, FolderRefusesNewTables) {
    makeReadOnly(folder.path());
    try {
        createTableIfMissing(folder.path(), "Glist", layouts::glist());
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::ReadOnlyFile);
    }
    Table t;
    openSchedule(t, tables::EventStart, Table::OpenMode::ReadOnly);
    EXPECT_THROW(t.append(), DbError);
}

// The files are writable here and the handle's mode alone forbids the change, which is why the
// code is ReadOnlyTable and not ReadOnlyFile.
TEST(ReadOnlyHandle, RefusesChanges) {
    TestFolder folder;
    createTableIfMissing(folder.path(), "Glist", layouts::glist());
    Table t;
    t.setDatabaseName(folder.path());
    t.setTableName("Glist");
    t.setOpenMode(Table::OpenMode::ReadOnly);
    t.open();
    try {
        t.append();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::ReadOnlyTable);
    }
}

// A sound table that an SQLite tool left in WAL journal mode (header bytes 18 and 19).
class WalMarked : public ScheduleFolder {
protected:
    // The store's handle is closed before the switch, as SQLite changes to WAL only when no other
    // connection uses the file. Closing the last connection then folds the log back into the
    // database, leaving a single file marked as WAL.
    void SetUp() override {
        ScheduleFolder::SetUp();
        Table t;
        openSchedule(t);
        addOccurrence(t, "Pumps", QDate(2024, 1, 1));
        t.close();
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(folder.file("Schedule.DAT")).constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(journalBytes(), QByteArray("\2\2", 2));
    }
    // Write and read version of the file format: 2 and 2 stand for WAL, 1 and 1 for the rollback
    // journal.
    QByteArray journalBytes() {
        return korvex::test::readFile(folder.file("Schedule.DAT")).mid(18, 2);
    }
};

// An ordinary SQLite open of such a file creates -wal and -shm files beside it. The snapshots show
// that neither these nor a changed header remain after reading, whether in shared or read-only
// mode.
TEST_F(WalMarked, ReadingLeavesEveryFileAsItWas) {
    const auto before = korvex::test::snapshot(folder.path());
    for (Table::OpenMode mode : {Table::OpenMode::ReadOnly, Table::OpenMode::Shared}) {
        Table t;
        openSchedule(t, tables::EventStart, mode);
        EXPECT_EQ(t.text("Event"), "Pumps");
        EXPECT_TRUE(t.findKey({"Pumps"}));
        t.last();
        EXPECT_EQ(t.recordCount(), 1);
        t.close();
        EXPECT_EQ(korvex::test::snapshot(folder.path()), before);
    }
    // Reading the definitions without opening the table is held to the same rule.
    Table defs;
    defs.setDatabaseName(folder.path());
    defs.setTableName(tables::Schedule);
    defs.readDefs();
    EXPECT_EQ(defs.defs(), layouts::schedule());
    EXPECT_EQ(korvex::test::snapshot(folder.path()), before);
}

TEST_F(WalMarked, AWriteGoesBackToTheRollbackJournal) {
    Table t;
    openSchedule(t);
    addOccurrence(t, "Vents", QDate(2024, 2, 1));
    t.close();
    EXPECT_EQ(journalBytes(), QByteArray("\1\1", 2));
    // Hidden files are listed too, so a journal left over under any name would show.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"Schedule.DAT", "Schedule.IDX"}));
    openSchedule(t, tables::EventStart, Table::OpenMode::ReadOnly);
    EXPECT_EQ(t.recordCount(), 2);
}

// SQLite cannot leave WAL while a second connection holds the file. The write must therefore
// succeed in WAL, and the change back waits for a write made with no other handle open.
TEST_F(WalMarked, AWriteWhileAnotherHandleReadsStaysInWalUntilAlone) {
    Table reader, writer;
    openSchedule(reader);
    openSchedule(writer);
    addOccurrence(writer, "Vents", QDate(2024, 2, 1)); // the reader keeps the journal in place
    // The open reader sees the new row after a refresh, though the row may still be in the log.
    reader.refresh();
    EXPECT_EQ(reader.recordCount(), 2);
    reader.close();
    writer.close();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"Schedule.DAT", "Schedule.IDX"}));
    // The writer is now alone, so this write turns the header back to 1 and 1 and loses none of
    // the earlier rows.
    openSchedule(writer);
    addOccurrence(writer, "Wells", QDate(2024, 3, 1));
    EXPECT_EQ(journalBytes(), QByteArray("\1\1", 2));
    EXPECT_EQ(writer.recordCount(), 3);
}

// A sound Schedule whose file then had two rows change places in one of its b-trees (the
// rows themselves, or the index on Event and Start date), as a damaged file may have them:
// SQLite reads them out of order without noticing.
struct SwappedRows {
    const char* name;
    const char* btree; // the b-tree whose first two cells change places
    const char* index; // the order walked
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second Test base
// beside that of ScheduleFolder.
class RowsOutOfOrder : public ScheduleFolder, public ::testing::WithParamInterface<SwappedRows> {
protected:
    void SetUp() override {
        ScheduleFolder::SetUp();
        Table t;
        openSchedule(t);
        // The rows are added in alphabetical order with one date, so storage order and Event order
        // agree. After the swap either walk meets Boilers, Alarms, Cranes.
        for (const char* event : {"Alarms", "Boilers", "Cranes"})
            addOccurrence(t, event, QDate(2024, 1, 1));
        t.close();
        swapFirstCells(folder.file("Schedule.DAT"), GetParam().btree);
    }
    // Swaps the first two entries of the cell pointer array of the b-tree's root page, which
    // for a few rows is its only (leaf) page.
    static void swapFirstCells(const QString& path, const char* btree) {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name=?", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, btree, -1, SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        const qint64 root = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        // Closed before the bytes are read, so that the file is edited with no connection on it.
        sqlite3_close(db);
        QByteArray bytes = korvex::test::readFile(path);
        // Stored with the high byte first: 0x10 0x00 is 4096.
        const qint64 pageSize = (uchar(bytes[16]) << 8) | uchar(bytes[17]);
        // Pages count from 1, so with 4096-byte pages root 3 begins at byte 8192. Page 1 alone has
        // the 100-byte file header before its b-tree header.
        const qint64 page = (root - 1) * pageSize + (root == 1 ? 100 : 0);
        // 0x0D marks a leaf of a table, 0x0A a leaf of an index. On an interior page the pointer
        // array begins elsewhere, and the swap below would spoil the header.
        ASSERT_TRUE(bytes[page] == 0x0D || bytes[page] == 0x0A) << "not a leaf page";
        // The number of cells on the page; with fewer than two there is nothing to swap.
        ASSERT_GE((uchar(bytes[page + 3]) << 8) | uchar(bytes[page + 4]), 2);
        // The pointers are two bytes each and start at offset 8 of a leaf, so 8 and 9 change with
        // 10 and 11. The cells stay where they are, and each remains readable.
        std::swap(bytes[page + 8], bytes[page + 10]);
        std::swap(bytes[page + 9], bytes[page + 11]);
        ASSERT_TRUE(korvex::test::writeFile(path, bytes));
    }
};

TEST_P(RowsOutOfOrder, AWalkEndsWithTheDamagedTableError) {
    const auto before = korvex::test::snapshot(folder.path());
    for (Table::OpenMode mode : {Table::OpenMode::ReadOnly, Table::OpenMode::Shared}) {
        Table t;
        QStringList walked;
        try {
            // The open stands inside the try because it already places the handle on a row and may
            // be the first to notice the disorder.
            openSchedule(t, GetParam().index, mode);
            // Three rows are stored, so the limit of 10 is reached only by a walk that goes in
            // circles; it then fails with the list of rows instead of hanging.
            for (t.first(); !t.eof() && walked.size() < 10; t.next())
                walked << t.text("Event");
            ADD_FAILURE() << "walked as " << walked.join(", ").toStdString();
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), ErrorCode::Damaged) << e.what();
            EXPECT_TRUE(e.message().contains("'Schedule'")) << e.what();
        }
    }
    EXPECT_EQ(korvex::test::snapshot(folder.path()), before);
}

// An empty index name walks the rows in storage order, so that case damages the row table itself;
// the other damages the index that EventStart walks.
INSTANTIATE_TEST_SUITE_P(Orders, RowsOutOfOrder,
                         ::testing::Values(SwappedRows{"storage", "korvex_rows", ""},
                                           SwappedRows{"index", "korvex_idx_0", "EventStart"}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
