/*
 * Checks a spin field alone, as a plain number editor, and bound to an integer field of a table.
 * Alone it must fall back to its last good number whatever is typed; bound, it follows the table's
 * current row and writes into it.
 */
#include "dbwidgetsfixture.h"

#include "dbwidgets/spinfield.h"
#include "windowtest.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace korvex;
using korvex::dbwidgets::SpinField;

namespace {

class SpinFieldTest : public test::DbWidgetsFixture {};

TEST_F(SpinFieldTest, HoldsAWholeNumberFromOneTo99) {
    SpinField spin;
    EXPECT_EQ(spin.value(), 1);
    EXPECT_EQ(spin.minimum(), 1);
    EXPECT_EQ(spin.maximum(), 99);
    spin.setValue(150);
    EXPECT_EQ(spin.value(), 99);
    spin.setValue(-3);
    EXPECT_EQ(spin.value(), 1);
}

TEST_F(SpinFieldTest, TextThatIsNoNumberInRangeIsNeverTaken) {
    QWidget window;
    auto* spin = new SpinField(&window);
    auto* other = new QLineEdit(&window);
    ASSERT_TRUE(test::showActive(window));
    spin->setValue(12);
    spin->setFocus();
    // Each text is empty, unfinished, not a number or below the minimum, so leaving the field must
    // bring back 12.
    for (const char* typed : {"", "-", "abc", "0", "+"}) {
        spin->selectAll();
        QTest::keyClick(spin, Qt::Key_Delete);
        QTest::keyClicks(spin, typed);
        other->setFocus();
        EXPECT_EQ(spin->value(), 12) << typed;
        EXPECT_EQ(spin->text(), "12") << typed;
        spin->setFocus();
    }
    // A digit that would leave the range is not taken.
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_Delete);
    // "1" and "10" are in range, but the third digit would make 100, above 99, so it is dropped.
    QTest::keyClicks(spin, "100");
    EXPECT_EQ(spin->text(), "10");
    EXPECT_EQ(spin->value(), 10);
}

TEST_F(SpinFieldTest, BoundToAFieldItShowsAndWritesTheRow) {
    SpinField spin;
    spin.setDataSource(&table, "Count");
    EXPECT_EQ(spin.value(), 3);
    table.next();
    EXPECT_EQ(spin.value(), 7);
    // This changes only the row being edited; the second handle sees 9 after the post.
    spin.setValue(9);
    EXPECT_EQ(table.integer("Count"), 9);
    table.post();
    EXPECT_EQ(stored("Beta", "Count").toInt(), 9);
}

} // namespace
