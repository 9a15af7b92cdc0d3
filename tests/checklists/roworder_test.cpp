#include "checklists/roworder.h"
#include "listfixture.h"

#include <QRandomGenerator>
#include <limits>
#include <memory>

namespace korvex::test {
namespace {

using checklists::RowOrder;
using store::Table;

const QString OrderList = QStringLiteral("OrderTest");

// An open list (a memory table on index Key, or a checklist file on its list-named index)
// with the row order connected.
class RowOrderTest : public ListFolderFixture {
protected:
    void openMemoryList() {
        store::createTableIfMissing(store::MemoryDatabase, OrderList, store::layouts::glist());
        list.setDatabaseName(store::MemoryDatabase);
        list.setTableName(OrderList);
        list.setIndexName(QStringLiteral("Key"));
        list.open();
        list.emptyTable();
    }

    void openFileList() {
        const QString path = listPath(QStringLiteral("Order.DAT"));
        store::createChecklistFile(path, store::layouts::checklistFields().fields);
        list.setTableName(path);
        list.setIndexName(QStringLiteral("Order"));
        list.open();
    }

    // Rows made elsewhere: stored with the given Keys, not numbered; object "rK" ("rKb" for a
    // second row with the same Key).
    void seed(const QList<int>& keys) {
        Table other;
        other.setDatabaseName(list.databaseName());
        other.setTableName(list.tableName());
        other.open();
        QList<int> done;
        for (int k : keys) {
            other.append();
            other.setValue(f::Key, k);
            other.setValue(f::Object, QStringLiteral("r%1").arg(k) +
                                          (done.contains(k) ? QStringLiteral("b") : QString()));
            done << k;
            other.post();
        }
        other.close();
        list.refresh();
        list.first();
    }

    // Adds a row the way the source list copy does and names it.
    void addRow(const QString& object) {
        list.append();
        if (list.state() == Table::State::Browse)
            list.edit();
        list.setValue(f::Object, object);
        list.post();
    }

    Table list;
    std::unique_ptr<RowOrder> order = std::make_unique<RowOrder>(list, session);
};

TEST_F(RowOrderTest, FirstRowTakesKeyOneAndStaysOpenTheNextGoesInFront) {
    openMemoryList();
    list.append();
    EXPECT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.integer(f::Key), 1);
    EXPECT_EQ(list.state(), Table::State::Edit);
    list.setValue(f::Object, QStringLiteral("first"));

    list.append();
    EXPECT_EQ(list.state(), Table::State::Browse);
    EXPECT_EQ(list.integer(f::Key), 1);
    EXPECT_EQ(rowsOf(list), (QStringList{"1:", "2:first"}));
    EXPECT_EQ(list.recNo(), 1);
}

struct InsertCase {
    QList<int> keys;
    int cursor; // recNo
    QStringList expected;
};

class RowOrderInsert : public RowOrderTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(RowOrderInsert, NewRowTakesThePlaceOfTheCurrentRow) {
    openMemoryList();
    seed(GetParam().keys);
    list.setRecNo(GetParam().cursor);
    addRow(QStringLiteral("new"));
    EXPECT_EQ(rowsOf(list), GetParam().expected);
    EXPECT_EQ(list.recNo(), GetParam().cursor);
    EXPECT_EQ(list.text(f::Object), QStringLiteral("new"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowOrderInsert,
    ::testing::Values(
        // the third of five
        InsertCase{{1, 2, 3, 4, 5}, 3, {"1:r1", "2:r2", "3:new", "4:r3", "5:r4", "6:r5"}},
        // an append on the last row goes in front of it
        InsertCase{{1, 2, 3}, 3, {"1:r1", "2:r2", "3:new", "4:r3"}},
        // gaps stay where they are
        InsertCase{{1, 3, 6}, 2, {"1:r1", "3:new", "4:r3", "7:r6"}}));

// A list written elsewhere whose Keys reach the largest number: a row in front of such a row
// is refused and nothing moves; where the numbers fit it goes in as usual.
TEST_F(RowOrderTest, AKeyThatWouldPassTheLargestNumberIsRefused) {
    const int top = std::numeric_limits<int>::max();
    const struct {
        QList<int> keys;
        int cursor;
        bool refused;
    } cases[] = {
        {{1, 2, top}, 3, true},
        {{1, 2, top}, 1, true},
        {{1, 2, top - 1}, 3, false},
    };
    for (const auto& c : cases) {
        openFileList();
        list.emptyTable();
        seed(c.keys);
        const QStringList before = rowsOf(list);
        list.setRecNo(c.cursor);
        const int at = list.recNo();
        try {
            addRow(QStringLiteral("new"));
            EXPECT_FALSE(c.refused) << c.cursor;
            EXPECT_EQ(rowsOf(list).size(), before.size() + 1);
        } catch (const store::DbError& e) {
            EXPECT_TRUE(c.refused) << qPrintable(e.message());
            EXPECT_TRUE(e.message().contains("largest number")) << qPrintable(e.message());
            EXPECT_EQ(rowsOf(list), before);
            EXPECT_EQ(list.recNo(), at);
            EXPECT_EQ(list.state(), Table::State::Browse);
        }
        list.close();
    }
}

TEST_F(RowOrderTest, MoveUpAndDownSkipAGap) {
    openFileList();
    seed({1, 2, 3});
    list.setRecNo(2);
    list.remove(); // leaves Keys 1 and 3
    list.last();

    EXPECT_TRUE(order->moveUp());
    EXPECT_EQ(rowsOf(list), (QStringList{"1:r3", "3:r1"}));
    EXPECT_EQ(list.text(f::Object), QStringLiteral("r3"));
    EXPECT_EQ(list.recNo(), 1);

    EXPECT_TRUE(order->moveDown());
    EXPECT_EQ(rowsOf(list), (QStringList{"1:r1", "3:r3"}));
    EXPECT_EQ(list.recNo(), 2);
}

TEST_F(RowOrderTest, NothingMovesAtTheEndsOrWithoutAList) {
    EXPECT_FALSE(order->moveUp());
    EXPECT_FALSE(order->moveDown());

    openMemoryList();
    EXPECT_FALSE(order->moveUp()); // empty list
    seed({1, 2, 3});
    list.first();
    EXPECT_FALSE(order->moveUp());
    list.last();
    EXPECT_FALSE(order->moveDown());
    EXPECT_EQ(rowsOf(list), (QStringList{"1:r1", "2:r2", "3:r3"}));
}

// Lists made elsewhere may hold equal Keys: rows of one Key are never swapped with each
// other, and the search ends when no lower or higher Key exists.
TEST_F(RowOrderTest, EqualKeysAreSkippedAndTheSearchEnds) {
    openMemoryList();
    seed({1, 1, 2});
    list.setRecNo(2);
    EXPECT_FALSE(order->moveUp());
    EXPECT_EQ(list.recNo(), 2);
    list.setRecNo(1);
    EXPECT_TRUE(order->moveDown());
    EXPECT_EQ(rowsOf(list), (QStringList{"1:r1b", "1:r2", "2:r1"}));
    EXPECT_EQ(list.recNo(), 3);
}

// A write lock held elsewhere refuses the numbering: no row is added, no Key changes, and the
// store's error reaches whoever added the row.
TEST_F(RowOrderTest, RefusedLockLeavesTheListAsItWas) {
    openFileList();
    seed({1, 2});
    Table other;
    other.setTableName(list.databaseName() + QStringLiteral("/Order.DAT"));
    other.open();
    other.lockTable();
    list.last();
    try {
        list.append();
        ADD_FAILURE() << "the append went through";
    } catch (const store::DbError& e) {
        EXPECT_EQ(e.code(), store::ErrorCode::TableLocked);
    }
    other.unlockTable();
    EXPECT_EQ(list.state(), Table::State::Browse);
    list.refresh();
    EXPECT_EQ(rowsOf(list), (QStringList{"1:r1", "2:r2"}));
}

// Any mix of inserts, appends and moves keeps the Keys exactly 1..n, in the order a plain
// list gets from the same steps.
class RowOrderRandom : public RowOrderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RowOrderRandom, KeysStayOneToNInTheModelsOrder) {
    const bool onFile = GetParam();
    onFile ? openFileList() : openMemoryList();
    QRandomGenerator random(onFile ? 7 : 11);
    QStringList model;
    int cursor = 0;
    const int steps = onFile ? 60 : 200;
    for (int step = 0; step < steps; ++step) {
        switch (model.isEmpty() ? 0 : random.bounded(4)) {
        case 0: {
            const QString name = QStringLiteral("n%1").arg(step);
            addRow(name);
            model.insert(cursor, name);
            break;
        }
        case 1:
            ASSERT_EQ(order->moveUp(), cursor > 0) << "step " << step;
            if (cursor > 0) {
                model.swapItemsAt(cursor, cursor - 1);
                --cursor;
            }
            break;
        case 2:
            ASSERT_EQ(order->moveDown(), cursor + 1 < model.size()) << "step " << step;
            if (cursor + 1 < model.size()) {
                model.swapItemsAt(cursor, cursor + 1);
                ++cursor;
            }
            break;
        default:
            cursor = random.bounded(int(model.size()));
            list.setRecNo(cursor + 1);
        }
        QStringList expected;
        for (int i = 0; i < model.size(); ++i)
            expected << QStringLiteral("%1:%2").arg(i + 1).arg(model[i]);
        ASSERT_EQ(rowsOf(list), expected) << "step " << step;
        ASSERT_EQ(list.recNo(), cursor + 1) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, RowOrderRandom, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "File" : "Memory"; });

} // namespace
} // namespace korvex::test
