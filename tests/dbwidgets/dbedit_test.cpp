/*
 * Drives a single-line edit bound to one field of a table row with real key events, and checks the
 * edit, the row being edited and the stored table separately. A test binds the edit to a field,
 * retypes its text, and then reads the row through table and the saved data through stored(). Text
 * that converts reaches the row before any post, while refused text stays in the edit and raises
 * an error when the edit is committed or left. Errors go to scripted dialogs, so a test can count
 * and read them.
 */
#include "dbwidgetsfixture.h"

#include "dbwidgets/dbedit.h"
#include "scripteddialogs.h"
#include "windowtest.h"

#include <QApplication>
#include <QTest>

using namespace korvex;
using korvex::dbwidgets::DbEdit;
using Kind = korvex::test::ScriptedDialogs::Kind;

namespace {

class DbEditTest : public test::DbWidgetsFixture {
protected:
    DbEdit* bind(const QString& field) {
        edit.setDataSource(&table, field);
        edit.setDialogs(&dialogs);
        return &edit;
    }
    // With empty text the Delete key is the only typing, which is how the "" cases clear a field.
    void retype(const QString& text) {
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Delete);
        QTest::keyClicks(&edit, text);
    }

    // Declared before edit so that it is destroyed after it, since bind() hands edit its address.
    test::ScriptedDialogs dialogs;
    DbEdit edit;
};

TEST_F(DbEditTest, ShowsTheCurrentRowAndFollowsTheCursor) {
    bind("Name");
    EXPECT_EQ(edit.text(), "Alpha");
    EXPECT_EQ(edit.maxLength(), 10);
    table.next();
    EXPECT_EQ(edit.text(), "Beta");
    bind("Day");
    EXPECT_EQ(edit.text(), DbEdit::dateToText(QDate(2006, 4, 1)));
    EXPECT_EQ(DbEdit::textToDate(edit.text()), QDate(2006, 4, 1));
}

TEST_F(DbEditTest, TypingGoesIntoTheRowAtOnce) {
    bind("Name");
    retype("Gamma");
    EXPECT_EQ(table.state(), store::Table::State::Edit);
    EXPECT_EQ(table.text("Name"), "Gamma");
    table.post();
    EXPECT_EQ(stored("Gamma", "Count").toInt(), 3);
}

// Escape puts back the field's typing, then drops the row's changes; nothing is stored.
TEST_F(DbEditTest, EscapeTakesBackTheFieldThenTheRow) {
    // A second edit on the same row, so that one field's typing can be told apart from the row's
    // changes. The 9 lands behind the stored 3, giving 39.
    DbEdit count;
    count.setDataSource(&table, "Count");
    bind("Name");
    retype("Gamma");
    QTest::keyClicks(&count, "9");
    EXPECT_EQ(count.text(), "39");
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(edit.text(), "Alpha");
    EXPECT_EQ(table.text("Name"), "Alpha");
    EXPECT_EQ(table.integer("Count"), 39) << "only the field's typing";
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(table.state(), store::Table::State::Browse);
    EXPECT_EQ(count.text(), "3");
    // One Escape is enough here, as Name is the only field changed. Moving on with next() must
    // then leave no x1 row behind.
    retype("x1"); // a stray key after the row was taken back
    QTest::keyClick(&edit, Qt::Key_Escape);
    table.next();
    EXPECT_EQ(stored("Alpha", "Count").toInt(), 3);
    EXPECT_EQ(stored("x1", "Count").toString(), "<no row>");
    EXPECT_EQ(dialogs.shown.size(), 0);
}

struct Typed {
    const char* field;
    const char* text;
    QVariant value; // what the row holds afterwards
};

class DbEditTyping : public DbEditTest, public ::testing::WithParamInterface<Typed> {};

TEST_P(DbEditTyping, ConvertsToTheFieldsType) {
    const Typed& t = GetParam();
    bind(t.field);
    retype(t.text);
    EXPECT_FALSE(edit.hasRefusedText());
    EXPECT_TRUE(edit.commit());
    EXPECT_EQ(table.value(t.field), t.value);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// Cleared text becomes a null value, not 0 or an empty string. Slashed dates are month first, so
// 3/7/2005 is 7 March.
INSTANTIATE_TEST_SUITE_P(Fields, DbEditTyping,
                         ::testing::Values(Typed{"Count", "42", 42}, Typed{"Count", "-5", -5},
                                           Typed{"Count", "", QVariant()},
                                           Typed{"Day", "2005-03-07", QDate(2005, 3, 7)},
                                           Typed{"Day", "3/7/2005", QDate(2005, 3, 7)},
                                           Typed{"Day", "", QVariant()}));

class DbEditRefusing : public DbEditTest, public ::testing::WithParamInterface<Typed> {};

TEST_P(DbEditRefusing, TextThatDoesNotConvertIsRefusedAndNothingIsStored) {
    const Typed& t = GetParam();
    bind(t.field);
    const QVariant before = table.value(t.field);
    retype(t.text);
    EXPECT_TRUE(edit.hasRefusedText());
    // For "12a" the prefix 12 would convert by itself, yet after the last key the row must hold
    // its earlier value again.
    EXPECT_EQ(table.value(t.field), before);
    EXPECT_FALSE(edit.commit());
    EXPECT_EQ(dialogs.count(Kind::Error), 1);
    EXPECT_TRUE(dialogs.last(Kind::Error).contains(t.text));
    // In this suite value carries the type word expected in the message, not what the row holds.
    EXPECT_TRUE(dialogs.last(Kind::Error).contains(t.value.toString()));
    EXPECT_EQ(edit.text(), t.text); // left for the user to correct
    // Posts a row still in edit, so the check below would catch a wrong value on its way to the
    // table.
    if (table.state() != store::Table::State::Browse)
        table.post();
    EXPECT_EQ(stored("Alpha", t.field), before);
}

INSTANTIATE_TEST_SUITE_P(Fields, DbEditRefusing,
                         ::testing::Values(Typed{"Count", "12a", "integer"},
                                           Typed{"Count", "99999999999", "integer"},
                                           Typed{"Count", "-", "integer"},
                                           Typed{"Day", "2005-02-30", "date"},
                                           Typed{"Day", "tomorrow", "date"}));

TEST_F(DbEditTest, LeavingTheEditWithRefusedTextComplainsAndKeepsTheFocus) {
    QWidget window;
    auto* other = new QLineEdit(&window);
    edit.setParent(&window);
    bind("Count");
    ASSERT_TRUE(test::showActive(window));
    edit.setFocus();
    retype("x1");
    other->setFocus();
    EXPECT_EQ(dialogs.last(Kind::Error), "'x1' is not a valid integer value.");
    EXPECT_TRUE(edit.hasFocus());
    // edit is a member of the fixture, so it must leave window before window's destructor deletes
    // its children.
    edit.setParent(nullptr);
}

TEST_F(DbEditTest, EnterTextActsAsTyping) {
    bind("Name");
    edit.enterText("Delta");
    EXPECT_EQ(table.text("Name"), "Delta");
    table.cancel();
    EXPECT_EQ(edit.text(), "Alpha");
}

} // namespace
