// The entry band's First date typed with real keys: Save stores the series from the date typed,
// or refuses the typing and stores nothing.
#include "tfmschemalfixture.h"

namespace korvex::test {
namespace {

// One typed text and its outcome. The series date may differ from the date typed, because a
// monthly series is moved to the first of a month.
struct FirstDate {
    const char* name;
    const char* typed;
    QDate first; // the series' first occurrence (a monthly series starts on a month's first);
                 // invalid: refused
};

class TypedFirstDate : public WindowFixture, public ::testing::WithParamInterface<FirstDate> {};

TEST_P(TypedFirstDate, SaveStoresTheSeriesFromTheDateTyped) {
    const FirstDate& c = GetParam();
    openWindow();
    // Fills the entry band with a valid date first, so that whatever happens later comes from the
    // typing below.
    enterEvent("Pump check", "Month", 1, clock.today(), 2);
    auto* date = find<QDateEdit>("dtpDatum");
    auto* text = date->findChild<QLineEdit*>();
    // Clicks near the left edge of the line edit inside the date editor, as a user would, so the
    // editor gets the focus before any key.
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(4, text->height() / 2));
    // Keys go to the widget that has the focus rather than to a fixed one, as real keys do.
    // Selecting all and deleting removes the preset date, so the typed text stands alone.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    for (const QChar ch : QLatin1String(c.typed))
        QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    // Tab leaves the field and triggers its check once; Save then checks again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    save();

    const std::vector<StoredRow> rows = storedRows();
    if (c.first.isValid()) {
        EXPECT_EQ(dialogs.count(Kind::Error), 0) << dialogs.last(Kind::Error).toStdString();
        ASSERT_EQ(rows.size(), 2u);
        // 15 March 2027 becomes 1 April, with the second row on 1 May. A date already on the first
        // stays as it is.
        EXPECT_EQ(rows[0].start, c.first);
        EXPECT_EQ(rows[1].start, c.first.addMonths(1));
        // The editor must show the adjusted date, not the one typed.
        EXPECT_EQ(date->date(), c.first);
    } else {
        const QString refused = QStringLiteral("'%1' is not a valid date.").arg(c.typed);
        EXPECT_EQ(dialogs.count(Kind::Error), 2) << "at Tab and at Save";
        EXPECT_EQ(dialogs.last(Kind::Error), refused);
        EXPECT_TRUE(rows.empty());
        // A refused text stays in the field with the focus on it, so it can be corrected instead
        // of being replaced by an earlier date.
        EXPECT_EQ(text->text(), QLatin1String(c.typed));
        EXPECT_TRUE(date->hasFocus());
    }
}

// Slashed dates are read month first: 6/1/2027 is 1 June. The last three are refused: 30 February
// does not exist, one text lacks a day, and one is cleared.
INSTANTIATE_TEST_SUITE_P(
    Typed, TypedFirstDate,
    ::testing::Values(FirstDate{"Iso", "2027-03-01", QDate(2027, 3, 1)},
                      FirstDate{"IsoMidMonth", "2027-03-15", QDate(2027, 4, 1)},
                      FirstDate{"IsoWithoutZeros", "2027-3-1", QDate(2027, 3, 1)},
                      FirstDate{"ShortFormat", "6/1/2027", QDate(2027, 6, 1)},
                      FirstDate{"ShortFormatTwoDigitMonth", "12/1/2028", QDate(2028, 12, 1)},
                      FirstDate{"Impossible", "2006-02-30", QDate()},
                      FirstDate{"Partial", "2028-1", QDate()}, FirstDate{"Cleared", "", QDate()}),
    [](const ::testing::TestParamInfo<FirstDate>& p) { return std::string(p.param.name); });

} // namespace
} // namespace korvex::test
