// Walks over more rows than one window holds: both directions, positions, searches, keys
// left empty and repeated, and what other handles add or change in the middle of a walk.

#include "fixtures.h"

#include "store/errors.h"

#include <QFile>
#include <algorithm>
#include <limits>
#include <sqlite3.h>

using namespace korvex::store;
using korvex::test::ScheduleFolder;

namespace {

// One stored row as a walk sees it.
struct Row {
    QString event;
    QDate start;
    int duration;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << r.event.toStdString() << ' ' << r.start.toString(Qt::ISODate).toStdString() << ' '
              << r.duration;
}

Row current(const Table& t) {
    return {t.text("Event"), t.date("Start date"), t.integer("Duration")};
}

class Walk : public ScheduleFolder {
protected:
    // Rows whose keys repeat and are often empty, so windows split runs of equal keys and
    // empty values; Duration numbers the rows in the order they were added.
    void SetUp() override {
        ScheduleFolder::SetUp();
        openSchedule(t);
        t.lockTable();
        const QStringList events = {QString(), "Alarm", "Pumps", "Vents"};
        for (int i = 0; i < Rows; ++i) {
            t.append();
            if (!events[i % 4].isEmpty())
                t.setValue("Event", events[i % 4]);
            if (i % 3 != 0)
                t.setValue("Start date", QDate(2024, 1, 1).addDays(i % 5));
            t.setValue("Duration", i);
            if (i % 7 == 0)
                t.setValue("Checklist", QStringLiteral("List %1").arg(i));
            t.post();
            expected.push_back(
                {events[i % 4], i % 3 ? QDate(2024, 1, 1).addDays(i % 5) : QDate(), i});
        }
        t.unlockTable();
        // Index order: empty first, then by value, then in the order the rows were added.
        std::stable_sort(expected.begin(), expected.end(), [](const Row& a, const Row& b) {
            if (a.event != b.event)
                return a.event < b.event;
            return a.start < b.start;
        });
    }

    static constexpr int Rows = 700;
    Table t;
    std::vector<Row> expected;
};

TEST_F(Walk, ForwardAndBackwardInIndexOrder) {
    std::vector<Row> forward, backward;
    int n = 0;
    for (t.first(); !t.eof(); t.next()) {
        EXPECT_EQ(t.recNo(), ++n);
        forward.push_back(current(t));
        const int i = t.integer("Duration");
        if (i % 97 == 0) { // a field read now and then comes right too
            EXPECT_EQ(t.text("Checklist"), i % 7 ? "" : QStringLiteral("List %1").arg(i));
        }
    }
    EXPECT_EQ(forward, expected);
    EXPECT_EQ(t.recNo(), Rows); // eof stays on the last row

    for (t.last(); !t.bof(); t.prior()) {
        EXPECT_EQ(t.recNo(), Rows - int(backward.size()));
        backward.push_back(current(t));
    }
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, expected);
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_EQ(t.recordCount(), Rows);
}

TEST_F(Walk, PositionsSearchesAndViewsAgree) {
    for (int recNo : {1, 2, 255, 256, 257, 300, 512, 513, Rows}) {
        t.setRecNo(recNo);
        EXPECT_EQ(current(t), expected[size_t(recNo - 1)]) << recNo;
        EXPECT_EQ(t.valueAt(recNo, 3).toInt(), expected[size_t(recNo - 1)].duration);
    }
    EXPECT_THROW(t.setRecNo(Rows + 1), DbError);

    // A view reads far rows; the cursor and its pending change stay.
    t.setRecNo(400);
    t.edit();
    t.setValue("Duration", -1);
    EXPECT_EQ(t.valueAt(3, 3).toInt(), expected[2].duration);
    EXPECT_EQ(t.valueAt(650, 1).toString(), expected[649].event);
    EXPECT_EQ(t.valueAt(400, 3).toInt(), -1);
    EXPECT_FALSE(t.valueAt(Rows + 1, 3).isValid());
    EXPECT_EQ(t.recNo(), 400);
    t.cancel();

    for (size_t i : {size_t(0), size_t(333), expected.size() - 1}) {
        const Row& r = expected[i];
        ASSERT_TRUE(t.findKey({r.event, r.start}));
        const auto first = std::find_if(expected.begin(), expected.end(), [&](const Row& x) {
            return x.event == r.event && x.start == r.start;
        });
        EXPECT_EQ(t.recNo(), int(first - expected.begin()) + 1);
        t.next();
        EXPECT_EQ(current(t), *(first + 1 == expected.end() ? first : first + 1));
        ASSERT_TRUE(t.locate("Duration", r.duration));
        EXPECT_EQ(current(t), r);
        t.prior(); // from the first row: bof, and the cursor stays on it
        EXPECT_EQ(t.recNo(), std::max(1, int(i))) << i;
    }
}

TEST_F(Walk, RefreshInTheMiddleShowsRowsAddedBeforeAndAfter) {
    t.setRecNo(300);
    const Row here = current(t);
    Table other;
    openSchedule(other);
    addOccurrence(other, "Aaron", QDate(2024, 1, 1), -1); // sorts before every named row
    addOccurrence(other, "Zebra", QDate(2024, 1, 1), -2); // after every row
    t.refresh();
    EXPECT_EQ(current(t), here);
    EXPECT_EQ(t.recNo(), 301);
    EXPECT_EQ(t.recordCount(), Rows + 2);
    int after = 0;
    Row last = here;
    for (t.next(); !t.eof(); t.next()) {
        ++after;
        last = current(t);
    }
    EXPECT_EQ(after, Rows + 2 - 301);
    EXPECT_EQ(last, (Row{"Zebra", QDate(2024, 1, 1), -2}));
}

// A refresh with nothing stored by others keeps the count the handle kept through its own
// changes; any change by another handle has it counted again.
TEST_F(Walk, RefreshKeepsATrueCountThroughOwnAndOthersChanges) {
    const auto walked = [this] {
        int n = 0;
        for (t.first(); !t.eof(); t.next())
            ++n;
        return n;
    };
    ASSERT_EQ(t.recordCount(), Rows);
    t.refresh();
    EXPECT_EQ(t.recordCount(), Rows);
    addOccurrence(t, "Own", QDate(2024, 1, 1), -1);
    t.refresh();
    EXPECT_EQ(t.recordCount(), Rows + 1);
    t.first();
    t.remove();
    t.refresh();
    EXPECT_EQ(t.recordCount(), Rows);
    t.lockTable();
    addOccurrence(t, "Dropped", QDate(2024, 1, 1), -2);
    t.rollbackLock();
    t.refresh();
    EXPECT_EQ(t.recordCount(), Rows);
    Table other;
    openSchedule(other);
    addOccurrence(other, "Other", QDate(2024, 1, 1), -3);
    t.refresh();
    EXPECT_EQ(t.recordCount(), Rows + 1);
    EXPECT_EQ(walked(), Rows + 1);
}

TEST_F(Walk, BookmarkKeptAcrossRefreshAndIndexSwitch) {
    t.setRecNo(500);
    const Row here = current(t);
    const Table::Bookmark mark = t.bookmark();
    Table other;
    openSchedule(other);
    addOccurrence(other, "Aaron", QDate(2024, 1, 1), -1);
    t.first();
    t.refresh();
    ASSERT_TRUE(t.bookmarkValid(mark));
    t.gotoBookmark(mark);
    EXPECT_EQ(current(t), here);
    EXPECT_EQ(t.recNo(), 501);

    // Storage order in the middle of the walk: the same row, then the rows added after it.
    t.setIndexName(QString());
    EXPECT_EQ(current(t), here);
    EXPECT_EQ(t.recNo(), here.duration + 1);
    t.next();
    EXPECT_EQ(t.integer("Duration"), here.duration == Rows - 1 ? -1 : here.duration + 1);
    t.setIndexName(tables::EventStart);
    t.gotoBookmark(mark);
    EXPECT_EQ(t.recNo(), 501);

    other.setRecNo(501);
    other.remove();
    EXPECT_FALSE(t.bookmarkValid(mark));
    EXPECT_THROW(t.gotoBookmark(mark), DbError);
}

TEST_F(Walk, RowsDeletedByAnotherHandleAreWalkedOver) {
    Table other;
    openSchedule(other);
    other.setRecNo(400);
    other.lockTable();
    for (int i = 0; i < 200; ++i) // rows 400 to 599, across window ends
        other.remove();
    other.unlockTable();
    t.first();
    int n = 0;
    for (; !t.eof(); t.next())
        ++n;
    EXPECT_EQ(n, Rows - 200);
    EXPECT_EQ(t.recordCount(), Rows - 200);
}

// Keys of every kind that another program may have stored in an integer key column: empty,
// negative and huge integers, reals beyond the integers' range, text with bytes beyond ASCII
// and NUL, blobs. A walk over several windows meets them in SQLite's own order, both ways,
// and never takes them for the rows of a damaged file.
TEST(WalkOrder, KeysOfEveryKindWalkInSqlitesOrder) {
    korvex::test::TestFolder folder;
    createTableIfMissing(folder.path(), tables::Glist, layouts::glist());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(folder.file("Glist.DAT")).constData(), &db),
              SQLITE_OK);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO korvex_rows(\"Key\",\"Object\") VALUES(?,?)", -1, &st,
                       nullptr);
    for (int i = 0; i < 700; ++i) {
        const QByteArray text = QByteArray("K\0\xc3\xa9", 4) + QByteArray::number(i % 13);
        const char blob[] = {char(i % 5), 0, char(0xff)};
        switch (i % 7) {
        case 0:
            sqlite3_bind_null(st, 1);
            break;
        case 1:
            sqlite3_bind_int64(st, 1, (i * 7919) % 1000 - 500);
            break;
        case 2:
            sqlite3_bind_double(st, 1, (i % 50) + 0.25);
            break;
        case 3:
            sqlite3_bind_int64(st, 1, std::numeric_limits<qint64>::max() - i % 3);
            break;
        case 4:
            sqlite3_bind_text(st, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        case 5:
            sqlite3_bind_blob(st, 1, blob, i % 3 + 1, SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_double(st, 1, i % 2 ? 9.3e18 : -1e300);
        }
        sqlite3_bind_text(st, 2, QByteArray::number(i).constData(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    QStringList expected;
    sqlite3_prepare_v2(db, "SELECT \"Object\" FROM korvex_rows ORDER BY \"Key\", rowid", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        expected << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);

    Table t;
    t.setDatabaseName(folder.path());
    t.setTableName(tables::Glist);
    t.setIndexName(fields::Key);
    t.setOpenMode(Table::OpenMode::ReadOnly);
    t.open();
    QStringList forward, backward;
    for (t.first(); !t.eof(); t.next())
        forward << t.text("Object");
    for (t.last(); !t.bof(); t.prior())
        backward.prepend(t.text("Object"));
    EXPECT_EQ(forward, expected);
    EXPECT_EQ(backward, expected);
}

} // namespace
