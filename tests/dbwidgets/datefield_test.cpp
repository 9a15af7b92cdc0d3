// The date field typed into with real keys: a whole date is taken as typed, anything else is
// refused and stays to be corrected; the arrows and the calendar pop-up still pick dates.
#include "dbwidgets/datefield.h"
#include "windowtest.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace korvex::test {
namespace {

using dbwidgets::DateField;

// A window with the date field (showing 2006-03-15) and an edit after it in the Tab order.
class DateFieldTyping : public ::testing::Test {
protected:
    DateFieldTyping() {
        auto* layout = new QVBoxLayout(&window);
        field = new DateField(&window);
        next = new QLineEdit(&window);
        layout->addWidget(field);
        layout->addWidget(next);
        field->setDate(QDate(2006, 3, 15));
        EXPECT_TRUE(test::showActive(window));
    }

    QLineEdit* text() const { return field->findChild<QLineEdit*>(); }
    // A click into the text, left of the pop-up button, as a user starts typing.
    void clickIn() {
        QTest::mouseClick(text(), Qt::LeftButton, {}, QPoint(4, text()->height() / 2));
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    void type(const QString& s) {
        for (const QChar c : s)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }

    QWidget window;
    DateField* field = nullptr;
    QLineEdit* next = nullptr;
};

struct TypedDate {
    const char* name;
    const char* typed;
    QDate taken; // invalid: refused
};

class TypedDates : public DateFieldTyping, public ::testing::WithParamInterface<TypedDate> {};

TEST_P(TypedDates, TabTakesAWholeDateAndRefusesTheRest) {
    const TypedDate& c = GetParam();
    QSignalSpy refused(field, &DateField::refused);
    clickIn();
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Delete);
    type(QLatin1String(c.typed));
    EXPECT_EQ(text()->text(), QLatin1String(c.typed)) << "the typing as typed";
    press(Qt::Key_Tab);
    if (c.taken.isValid()) {
        EXPECT_EQ(refused.count(), 0);
        EXPECT_EQ(field->date(), c.taken);
        EXPECT_EQ(text()->text(), QLocale().toString(c.taken, QStringLiteral("M/d/yyyy")));
        EXPECT_TRUE(next->hasFocus());
        EXPECT_TRUE(field->commit());
    } else {
        ASSERT_EQ(refused.count(), 1);
        EXPECT_EQ(refused[0][0].toString(),
                  QStringLiteral("'%1' is not a valid date.").arg(QLatin1String(c.typed)));
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(text()->text(), QLatin1String(c.typed));
        EXPECT_EQ(field->date(), QDate(2006, 3, 15));
        // Enter and a later commit refuse it as well; a click elsewhere keeps the typing.
        press(Qt::Key_Return);
        EXPECT_EQ(refused.count(), 2);
        QTest::mouseClick(next, Qt::LeftButton);
        EXPECT_EQ(text()->text(), QLatin1String(c.typed));
        EXPECT_FALSE(field->commit());
        EXPECT_EQ(refused.count(), 3);
        EXPECT_EQ(field->date(), QDate(2006, 3, 15));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Typed, TypedDates,
    ::testing::Values(TypedDate{"Iso", "2027-03-15", QDate(2027, 3, 15)},
                      TypedDate{"IsoWithoutZeros", "2027-3-5", QDate(2027, 3, 5)},
                      TypedDate{"ShortFormat", "3/15/2027", QDate(2027, 3, 15)},
                      TypedDate{"ShortFormatWithZeros", "03/05/2027", QDate(2027, 3, 5)},
                      TypedDate{"ImpossibleIso", "2006-02-30", QDate()},
                      TypedDate{"ImpossibleShort", "2/30/2027", QDate()},
                      TypedDate{"DayAndMonthSwapped", "15/3/2027", QDate()},
                      TypedDate{"Partial", "2028-1", QDate()},
                      TypedDate{"Letters", "tomorrow", QDate()}, TypedDate{"Cleared", "", QDate()}),
    [](const ::testing::TestParamInfo<TypedDate>& p) { return std::string(p.param.name); });

TEST_F(DateFieldTyping, AYearTypedOverTheSelectedYear) {
    clickIn();
    press(Qt::Key_End);
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Left, Qt::ShiftModifier);
    type(QStringLiteral("2027"));
    press(Qt::Key_Tab);
    EXPECT_EQ(field->date(), QDate(2027, 3, 15));
}

TEST_F(DateFieldTyping, ArrowsStepThePartUnderTheCursor) {
    clickIn();
    press(Qt::Key_Home); // the month
    press(Qt::Key_Up);
    EXPECT_EQ(field->date(), QDate(2006, 4, 15));
    press(Qt::Key_End); // the year
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(field->date(), QDate(2004, 4, 15));
    // A whole date typed in another form is taken first, then stepped.
    press(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("2027-01-31"));
    press(Qt::Key_Home);
    press(Qt::Key_Up);
    EXPECT_EQ(field->date(), QDate(2027, 2, 28));
}

TEST_F(DateFieldTyping, TheCalendarPopUpPicksADate) {
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 6, field->height() / 2));
    auto* calendar = qobject_cast<QCalendarWidget*>(
        QApplication::activePopupWidget()
            ? QApplication::activePopupWidget()->findChild<QCalendarWidget*>()
            : nullptr);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2006, 3, 15));
    QWidget* days = QApplication::focusWidget();
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_EQ(field->date(), QDate(2006, 3, 16));
    EXPECT_EQ(text()->text(), QStringLiteral("3/16/2006"));
}

} // namespace
} // namespace korvex::test
