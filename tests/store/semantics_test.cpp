// Behaviour of table handles that the windows and the logic rely on.

#include "fixtures.h"

#include "store/errors.h"
#include "store/guards.h"
#include "store/values.h"

#include <QDir>
#include <QFile>
#include <functional>

using namespace korvex::store;
using korvex::test::ScheduleFolder;
using korvex::test::TestFolder;

namespace {

// Pins down how a Table handle behaves: index order, cursor edges, searches, bookmarks, edits and
// their posting, locked work, signals and memory tables. The schedule fixture stores four rows
// whose storage order differs from the order of the event index, so a position tells which order
// is in force. Tests open handles of their own on it, and where stored state matters a second
// handle reads back what the first one wrote. The helper walk() runs a handle from first to last
// and so leaves its cursor at the end.
QStringList walk(Table& t, const QString& field) {
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        out << t.text(field);
    return out;
}

class ScheduleTable : public ScheduleFolder {
protected:
    void SetUp() override {
        ScheduleFolder::SetUp();
        Table t;
        // Added without an index and in mixed order. By event and start date the records are 1
        // Alarm 2024-02-01, 2 Alarm 2024-05-01, 3 Pumps 2024-01-01 and 4 Pumps 2024-03-01; the
        // record numbers in the tests below refer to this.
        openSchedule(t, QString());
        addOccurrence(t, "Pumps", QDate(2024, 3, 1));
        addOccurrence(t, "Alarm", QDate(2024, 5, 1));
        addOccurrence(t, "Pumps", QDate(2024, 1, 1));
        addOccurrence(t, "Alarm", QDate(2024, 2, 1));
    }
};

TEST_F(ScheduleTable, StorageOrderWithoutIndex) {
    Table t;
    openSchedule(t, QString());
    EXPECT_EQ(walk(t, "Start date"),
              QStringList({"2024-03-01", "2024-05-01", "2024-01-01", "2024-02-01"}));
}

class IndexSpelling : public ScheduleTable, public ::testing::WithParamInterface<const char*> {};

TEST_P(IndexSpelling, SelectsEventStart) {
    Table t;
    openSchedule(t, QString::fromLatin1(GetParam()));
    EXPECT_EQ(walk(t, "Event"), QStringList({"Alarm", "Alarm", "Pumps", "Pumps"}));
    EXPECT_EQ(walk(t, "Start date"),
              QStringList({"2024-02-01", "2024-05-01", "2024-01-01", "2024-03-01"}));
}

INSTANTIATE_TEST_SUITE_P(Names, IndexSpelling,
                         ::testing::Values("EventStart", "Eventstart", "EVENTSTART"));

TEST_F(ScheduleTable, SwitchingIndexWhileOpenKeepsRow) {
    Table t;
    openSchedule(t, QString());
    t.last(); // Alarm 2024-02-01
    // The last row in storage order is the first by event, so the handle stays on its row and the
    // record number goes from 4 to 1.
    t.setIndexName("eventstart");
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_EQ(t.text("Event"), "Alarm");
    // A refused name leaves the old index in force, still spelled as it was given.
    EXPECT_THROW(t.setIndexName("Nope"), DbError);
    EXPECT_EQ(t.indexName(), "eventstart");
}

TEST_F(ScheduleTable, FieldNamesIgnoreCase) {
    Table t;
    openSchedule(t);
    t.first();
    t.edit();
    t.setValue("postponed", 7);
    t.post();
    EXPECT_EQ(t.integer("Postponed"), 7);
    EXPECT_EQ(t.integer("POSTPONED"), t.integer("postponed"));
    EXPECT_TRUE(t.hasField("time TYPE"));
    try {
        (void)t.value("Nothing");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::FieldNotFound);
        EXPECT_EQ(e.message(), "Field 'Nothing' not found");
    }
}

TEST_F(ScheduleTable, EmptyFieldsReadAsZero) {
    Table t;
    openSchedule(t);
    t.first();
    EXPECT_TRUE(t.isNull("Finished"));
    EXPECT_FALSE(t.date("Finished").isValid());
    EXPECT_EQ(t.integer("Finished"), 0);
    EXPECT_EQ(t.text("Checklist"), "");
    EXPECT_EQ(t.integer("Resource"), 0);
    // value() keeps null apart from zero and empty text, which integer() and text() do not.
    EXPECT_FALSE(t.value("Notes").isValid());
    t.edit();
    // Empty text is stored as null, so a cleared field and one never filled look alike.
    t.setValue("Checklist", "");
    t.post();
    EXPECT_TRUE(t.isNull("Checklist"));
}

TEST_F(ScheduleTable, CursorEdges) {
    Table t;
    openSchedule(t);
    EXPECT_EQ(t.recordCount(), 4);
    t.first();
    EXPECT_FALSE(t.bof());
    // bof comes from trying to step before the first row, not from standing on it, and the cursor
    // stays on record 1.
    t.prior();
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.recNo(), 1);
    t.last();
    EXPECT_EQ(t.recNo(), 4);
    EXPECT_FALSE(t.eof());
    // At the end likewise: last() does not set eof, so a loop until eof() still handles the last
    // row, and after it that row stays current.
    t.next();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.text("Start date"), "2024-03-01");
    t.setRecNo(2);
    EXPECT_EQ(t.text("Start date"), "2024-05-01");
}

TEST_F(ScheduleTable, FindKeyAndLocate) {
    Table t;
    openSchedule(t);
    EXPECT_TRUE(t.findKey({"Pumps", QDate(2024, 3, 1)}));
    EXPECT_EQ(t.recNo(), 4);
    EXPECT_TRUE(t.findKey({"Pumps"})); // a prefix of the keys finds the first
    EXPECT_EQ(t.recNo(), 3);
    // A search that finds nothing leaves the cursor where it was.
    EXPECT_FALSE(t.findKey({"pumps"})); // values keep their letter case
    EXPECT_EQ(t.recNo(), 3);
    EXPECT_TRUE(t.locate("Start date", QDate(2024, 5, 1)));
    EXPECT_EQ(t.recNo(), 2);
    EXPECT_FALSE(t.locate("Event", "alarm"));
    // From record 2, also an Alarm, the search goes to record 1: locate() starts at the top and
    // not at the cursor.
    EXPECT_TRUE(t.locate("event", "Alarm"));
    EXPECT_EQ(t.recNo(), 1);
}

TEST_F(ScheduleTable, BookmarksSurviveReorder) {
    Table t;
    openSchedule(t);
    t.setRecNo(3);
    const Table::Bookmark b = t.bookmark();
    t.first();
    t.edit();
    t.setValue("Event", "Zulu"); // moves the first row to the end
    t.post();
    EXPECT_EQ(t.recNo(), 4);
    // The marked row has moved from record 3 to 2, so the bookmark has to hold on to the row and
    // not its number.
    EXPECT_TRUE(t.bookmarkValid(b));
    t.gotoBookmark(b);
    EXPECT_EQ(t.text("Event"), "Pumps");
    EXPECT_EQ(t.text("Start date"), "2024-01-01");
}

TEST_F(ScheduleTable, PostKeepsCursorOnPostedRow) {
    Table t;
    openSchedule(t);
    addOccurrence(t, "Boiler", QDate(2024, 1, 1));
    EXPECT_EQ(t.recNo(), 3);
    EXPECT_EQ(t.text("Event"), "Boiler");
    EXPECT_EQ(walk(t, "Event"), QStringList({"Alarm", "Alarm", "Boiler", "Pumps", "Pumps"}));
}

// A stored new row is the current row as it was posted, in its place in the index order,
// with or without the write lock.
class NewRow : public ScheduleTable, public ::testing::WithParamInterface<bool> {};

TEST_P(NewRow, IsCurrentInIndexOrderWithItsValues) {
    Table t;
    openSchedule(t);
    if (GetParam())
        t.lockTable();
    t.append();
    t.setValue("Event", "Boiler");
    t.setValue("Start date", QDate(2024, 1, 1));
    t.setValue("Checklist", QString::fromUtf8("Ångpannor ✓"));
    // Given as text, yet read back below as the integer 2: a value takes the type of its field.
    t.setValue("Duration", "2");
    t.post();
    const auto expectBoiler = [](Table& h) {
        EXPECT_EQ(h.text("Event"), "Boiler");
        EXPECT_EQ(h.value("Start date"), QVariant(QDate(2024, 1, 1)));
        EXPECT_EQ(h.text("Checklist"), QString::fromUtf8("Ångpannor ✓"));
        EXPECT_EQ(h.value("Duration"), QVariant(2));
        EXPECT_TRUE(h.isNull("Finished"));
    };
    expectBoiler(t);
    EXPECT_EQ(t.recNo(), 3);
    const Table::Bookmark added = t.bookmark();
    t.prior();
    EXPECT_EQ(t.text("Start date"), "2024-05-01"); // the last Alarm
    t.next();
    t.next();
    EXPECT_EQ(t.text("Event"), "Pumps");
    EXPECT_EQ(t.text("Start date"), "2024-01-01");
    t.gotoBookmark(added);
    expectBoiler(t);
    // Also runs where no lock was taken, and has to be harmless there; with the lock it makes the
    // row visible to the other handle.
    t.unlockTable();
    Table other;
    openSchedule(other);
    ASSERT_TRUE(other.findKey({"Boiler"}));
    expectBoiler(other);
}

INSTANTIATE_TEST_SUITE_P(Locked, NewRow, ::testing::Bool());

// The guards undo on every way out: locked work that fails leaves nothing, views get one
// reset; locked work inside locked work leaves the lock to the outer work.
TEST_F(ScheduleTable, GuardsUndoWorkThatFails) {
    Table t;
    openSchedule(t);
    int resets = 0;
    QObject::connect(&t, &Table::rowsChanged, [&] { ++resets; });
    try {
        // Declared before the locked work and so destroyed after it: the rollback happens while
        // the signals are still off, and the one reset is sent when everything is undone.
        ControlsDisabled quiet(t);
        LockedWork work(t);
        addOccurrence(t, "Half", QDate(2030, 1, 1));
        {
            LockedWork inner(t);
            addOccurrence(t, "Inner", QDate(2030, 1, 2));
            // The inner commit neither stores the rows nor releases the lock; its row goes with
            // the outer rollback.
            inner.commit();
        }
        EXPECT_TRUE(t.isLocked());
        t.edit();
        t.setValue("Duration", "x"); // fails
        work.commit();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), ErrorCode::InvalidValue);
    }
    EXPECT_FALSE(t.isLocked());
    EXPECT_FALSE(t.controlsDisabled());
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(t.recordCount(), 4);
    EXPECT_FALSE(t.locate("Event", "Half"));
    {
        LockedWork work(t);
        addOccurrence(t, "Whole", QDate(2030, 1, 1));
        work.commit();
    }
    Table other;
    openSchedule(other);
    EXPECT_TRUE(other.locate("Event", "Whole"));
}

TEST_F(ScheduleTable, MovePostsChangedRowAndDropsUnchangedNewRow) {
    Table t;
    openSchedule(t);
    t.first();
    t.edit();
    t.setValue("Duration", 9);
    t.next(); // posts
    EXPECT_EQ(t.state(), Table::State::Browse);
    t.first();
    EXPECT_EQ(t.integer("Duration"), 9);

    t.append();
    t.first(); // nothing was typed: the new row goes
    EXPECT_EQ(t.recordCount(), 4);

    t.append();
    t.setValue("Event", "Added");
    // A refresh posts a changed new row first, so it is counted here.
    t.refresh();
    EXPECT_EQ(t.recordCount(), 5);

    t.first();
    t.edit();
    t.setValue("Duration", 1);
    t.close(); // drops it
    openSchedule(t);
    // Added sorts before Alarm, so the reopened handle stands on it; the Duration of 1 typed
    // before close() is gone.
    EXPECT_EQ(t.text("Event"), "Added");
    EXPECT_TRUE(t.isNull("Duration"));
    ASSERT_TRUE(t.findKey({"Alarm"}));
    EXPECT_EQ(t.integer("Duration"), 9);
}

TEST_F(ScheduleTable, InvalidValuesChangeNothing) {
    Table t;
    openSchedule(t);
    t.first();
    t.edit();
    const QString longEvent(51, QLatin1Char('x'));
    // In turn: not a number, a month 13, a text too long for the field, not a date, and a number
    // past the 32-bit range.
    for (auto [field, value] :
         std::initializer_list<std::pair<const char*, QVariant>>{{"Duration", "12a"},
                                                                 {"Start date", "2024-13-01"},
                                                                 {"Event", longEvent},
                                                                 {"Finished", "yesterday"},
                                                                 {"Duration", "99999999999"}}) {
        try {
            t.setValue(field, value);
            ADD_FAILURE() << field;
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), ErrorCode::InvalidValue) << field;
        }
    }
    // Five refusals have left the row in edit with nothing marked as changed, so it can still be
    // filled and posted.
    EXPECT_FALSE(t.isModified());
    t.setValue("Duration", " 12 ");
    t.setValue("Finished", "2024-06-30");
    t.post();
    EXPECT_EQ(t.integer("Duration"), 12);
    EXPECT_EQ(t.date("Finished"), QDate(2024, 6, 30));
}

// The typed setters store what setValue stores, in fields of their own type and of others,
// errors included.
TEST_F(ScheduleTable, TypedSettersStoreWhatSetValueStores) {
    Table t;
    openSchedule(t);
    t.first();
    t.edit();
    // Turns the stored text or the error code into one string, so that both ways of setting
    // compare directly, failures too.
    const auto outcome = [&](const char* field, const std::function<void()>& set) {
        try {
            set();
            return QStringLiteral("stored '%1'").arg(t.text(field));
        } catch (const DbError& e) {
            return QStringLiteral("error %1").arg(e.code());
        }
    };
    const std::initializer_list<std::pair<const char*, QVariant>> cases = {
        {"Event", "Boiler"},
        {"Event", QString::fromUtf8("Värmeväxlare ✓")},
        {"Event", QString(51, QLatin1Char('x'))},
        {"Event", ""},
        {"Event", 5},
        {"Checklist", QDate(2024, 1, 2)},
        {"Duration", 7},
        {"Duration", " 12 "},
        {"Duration", "12a"},
        {"Duration", QDate(2024, 1, 2)},
        {"Start date", QDate(2024, 2, 29)},
        {"Start date", QDate(1, 1, 1)},
        {"Start date", QDate(9999, 12, 31)},
        {"Start date", QDate(10000, 1, 1)},
        {"Start date", QDate()},
        {"Start date", "2024-03-01"},
        {"Start date", 3},
    };
    for (const auto& [field, value] : cases) {
        const QString plain = outcome(field, [&] { t.setValue(field, value); });
        const QString typed = outcome(field, [&] {
            // The setter follows the type of the value and not of the field, so Event also gets
            // setInteger(5) and Start date setInteger(3).
            if (value.typeId() == QMetaType::QDate)
                t.setDate(field, value.toDate());
            else if (value.typeId() == QMetaType::Int)
                t.setInteger(field, value.toInt());
            else
                t.setText(field, value.toString());
        });
        EXPECT_EQ(typed, plain) << field << " " << value.toString().toStdString();
    }
}

TEST(Values, DatesAreWrittenAsQtWritesThem) {
    // A step of 17 days takes about 215,000 dates from the 3.65 million and still lands on varying
    // days and months.
    for (qint64 jd = QDate(1, 1, 1).toJulianDay(); jd <= QDate(9999, 12, 31).toJulianDay();
         jd += 17) {
        const QDate d = QDate::fromJulianDay(jd);
        ASSERT_EQ(values::isoDate(d), d.toString(Qt::ISODate)) << jd;
    }
    // Leap-year turns: 2000 and 1600 have a 29 February, 1900 does not. The last two lie outside
    // the years 1 to 9999.
    for (const QDate& d : {QDate(2000, 2, 29), QDate(1900, 2, 28), QDate(1900, 3, 1),
                           QDate(1600, 2, 29), QDate(0, 12, 31), QDate(10000, 1, 1)})
        EXPECT_EQ(values::isoDate(d), d.toString(Qt::ISODate));
}

TEST_F(ScheduleTable, RemoveMovesToNextRow) {
    Table t;
    openSchedule(t);
    t.setRecNo(2);
    // The row that followed, Pumps 2024-01-01, moves up to record 2 and is current.
    t.remove();
    EXPECT_EQ(t.recordCount(), 3);
    EXPECT_EQ(t.text("Event"), "Pumps");
    EXPECT_EQ(t.text("Start date"), "2024-01-01");
    // remove() leaves no edit open, and a post without one is an error.
    EXPECT_THROW(t.post(), DbError);
}

TEST_F(ScheduleTable, LockedWorkIsStoredWholeOrRolledBack) {
    Table t;
    openSchedule(t);
    const int before = t.recordCount();
    // Returns with the lock still held; the caller then decides between rollback and storing.
    const auto addTwo = [&] {
        t.lockTable();
        for (int day = 1; day <= 2; ++day) {
            t.append();
            t.setValue("Event", "Locked");
            t.setValue("Start date", QDate(2030, 1, day));
            t.post();
        }
    };
    addTwo();
    t.edit();
    t.setValue("Event", "Half"); // a pending change goes too
    t.rollbackLock();
    EXPECT_FALSE(t.isLocked());
    EXPECT_EQ(t.recordCount(), before);
    EXPECT_FALSE(t.locate("Event", "Locked"));
    EXPECT_FALSE(t.locate("Event", "Half"));
    addTwo();
    t.unlockTable();
    Table other;
    openSchedule(other);
    EXPECT_EQ(other.recordCount(), before + 2);
}

TEST_F(ScheduleTable, RowEventsFireInOrder) {
    Table t;
    openSchedule(t);
    t.setRecNo(2);
    QStringList events;
    int recNoAtBefore = 0;
    // Sent before the handle leaves its row: still on record 2 and browsing.
    QObject::connect(&t, &Table::beforeInsert, [&] {
        events << "beforeInsert";
        recNoAtBefore = t.recNo();
        EXPECT_EQ(t.state(), Table::State::Browse);
    });
    QObject::connect(&t, &Table::newRecord, [&] {
        events << "newRecord";
        EXPECT_EQ(t.state(), Table::State::Insert);
        // Posting and walking from inside the event, as the checklist row order does.
        t.post();
        // The row is already posted, so the index can be changed and the rows walked here;
        // append() must then return without starting a second insert.
        t.setIndexName(QString());
        for (t.first(); !t.eof(); t.next()) {
        }
        t.setIndexName(tables::EventStart);
    });
    t.append();
    EXPECT_EQ(events, QStringList({"beforeInsert", "newRecord"}));
    EXPECT_EQ(recNoAtBefore, 2);
    EXPECT_EQ(t.recordCount(), 5);
    EXPECT_EQ(t.state(), Table::State::Browse);
}

TEST_F(ScheduleTable, DisabledControlsSendOneReset) {
    Table t;
    openSchedule(t);
    int rows = 0, current = 0;
    QObject::connect(&t, &Table::rowsChanged, [&] { ++rows; });
    QObject::connect(&t, &Table::currentChanged, [&] { ++current; });
    t.disableControls();
    // Duration is not part of the index order, so posting does not move the row and the walk meets
    // each row once.
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        t.setValue("Duration", 3);
        t.post();
    }
    EXPECT_EQ(rows + current, 0);
    t.enableControls();
    EXPECT_EQ(rows, 1);
}

TEST(MemoryTables, OutliveHandlesAndTemplateBuildEmpties) {
    TestFolder folder;
    ASSERT_TRUE(createTableIfMissing(folder.path(), tables::Glist, layouts::glist()));
    {
        Table target;
        // Takes the layout of the Glist file for a new memory table; the table stays after this
        // handle is gone at the end of the block.
        buildMemoryTable(folder.path(), tables::Glist, target, "TemplistA");
        target.setIndexName("key");
        target.open();
        target.append();
        target.setValue("Key", 1);
        target.setValue("Object", "Pump");
        target.post();
    }
    Table again;
    again.setDatabaseName("memory");
    again.setTableName("templista");
    EXPECT_TRUE(again.exists());
    again.open();
    EXPECT_EQ(again.recordCount(), 1);
    EXPECT_EQ(again.defs(), layouts::glist());
    again.close();

    Table second;
    // Building under a name that exists replaces the filled table with an empty one; the
    // template's name is matched without regard to case.
    buildMemoryTable(folder.path(), "GLIST", second, "TemplistA");
    second.open();
    EXPECT_EQ(second.recordCount(), 0);
    EXPECT_TRUE(second.isMemory());
}

// Emptied through an open handle that stood on a later row, the handle starts afresh: it
// keeps nothing of where it stood, and each row of a new fill is current at its own place.
TEST(MemoryTables, EmptiedOnALaterRowStartsAfresh) {
    Table t;
    t.setDatabaseName("Memory");
    t.setTableName("Refilled");
    t.setDefs(layouts::scheduleTemp());
    t.createTable();
    t.setIndexName(tables::EventStart);
    t.open();
    const auto fill = [&](int rows) {
        LockedWork work(t);
        for (int i = 0; i < rows; ++i) {
            t.append();
            // Padded to three digits so that the index order is the order added; unpadded, Event
            // 10 would sort before Event 9.
            t.setValue("Event", QStringLiteral("Event %1").arg(i, 3, 10, QLatin1Char('0')));
            t.post();
            EXPECT_EQ(t.recNo(), i + 1);
            EXPECT_FALSE(t.eof() || t.bof());
        }
        work.commit();
    };
    fill(300); // more than one window of rows
    t.last();
    t.prior();
    ASSERT_EQ(t.recNo(), 299);
    t.emptyTable();
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_EQ(t.recNo(), 0);
    fill(300);
    // The handle stands on the row posted last, so one step reaches the end and that row stays
    // current.
    t.next();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.text("Event"), "Event 299");
    EXPECT_EQ(t.recordCount(), 300);
    t.first();
    EXPECT_EQ(t.text("Event"), "Event 000");
}

TEST(MemoryTables, NamesNeverReachSql) {
    Table t;
    t.setDatabaseName("Memory");
    // Would end a quoted SQL name and drop a table if it were ever pasted into a statement.
    t.setTableName("x\"; DROP TABLE korvex_memory; --");
    TableDefs defs = layouts::checklistFields();
    defs.fields[2].name = "Ob\"ject'";
    t.setDefs(defs);
    t.createTable();
    t.open();
    t.append();
    t.setValue("OB\"JECT'", "a'b\"c");
    t.post();
    t.close();
    // Closing a memory table keeps its rows, so the value is read from storage and not from the
    // handle.
    t.open();
    EXPECT_EQ(t.text("ob\"ject'"), "a'b\"c");
}

} // namespace
