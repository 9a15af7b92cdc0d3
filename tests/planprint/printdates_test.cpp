// From and To of the print dialog typed with real keys: OK prints the range typed, or refuses
// the typing and prints nothing.
#include "printwindowfixture.h"

#include <QLineEdit>

namespace korvex::test {
namespace {

// One run of the dialog: the keys for both fields, and either the rows expected or the typing
// refused. An accepted case has a null refused, which the test reads in its refusal branch alone.
struct TypedRange {
    const char* name;
    const char* from;
    const char* to;
    QStringList printed; // the working table's rows; empty when OK refused the typing
    const char* refused; // the typing OK refused
};

class TypedPrintRange : public PrintWindowFixture,
                        public ::testing::WithParamInterface<TypedRange> {
protected:
    // Clicks into a date field, selects all and types, then presses Tab.
    static void typeDate(QWidget& dialog, const char* field, const QString& typed) {
        // The click goes to the line edit inside the QDateEdit, near its left edge, so that it
        // lands on text and not on the arrow buttons.
        auto* text = dialog.findChild<QDateEdit*>(QLatin1String(field))->findChild<QLineEdit*>();
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(4, text->height() / 2));
        // Keys go to whichever widget has the focus at that moment, as from a real keyboard, so a
        // field that failed to take the focus would show as a wrong result.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        for (const QChar c : typed)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        // Leaving the field ends its editing before the next field or OK is used.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
};

TEST_P(TypedPrintRange, OkPrintsTheRangeTyped) {
    const TypedRange& c = GetParam();
    // March alone lies inside the accepted ranges. February would appear if From were ignored,
    // June if To were.
    addRows("February", {QDate(2027, 2, 10)});
    addRows("March", {QDate(2027, 3, 10)});
    addRows("June", {QDate(2027, 6, 10)});
    int previews = 0;
    bool stayed = false;
    script.on("TQRStandardPreview", [&](QWidget& p) {
        ++previews;
        p.close();
    });
    script.on("TfmPlanutskrift", [&](QWidget& d) {
        typeDate(d, "dtpFrom", QLatin1String(c.from));
        typeDate(d, "dtpTom", QLatin1String(c.to));
        clickButton(d, "btnOK");
        stayed = d.isVisible();
        // A refused dialog is still open and would keep print() from returning, so the script
        // leaves it through its own action.
        if (stayed)
            d.findChild<QAction*>(QStringLiteral("mnStang"))->trigger();
    });
    print();
    EXPECT_EQ(workRows(), c.printed);
    if (c.printed.isEmpty()) {
        EXPECT_TRUE(stayed) << "OK refused";
        EXPECT_EQ(previews, 0);
        EXPECT_GE(dialogs.count(Kind::Error), 1);
        // The message quotes the typing as it was entered, not a date corrected from it.
        EXPECT_EQ(dialogs.last(Kind::Error),
                  QStringLiteral("'%1' is not a valid date.").arg(QLatin1String(c.refused)));
    } else {
        EXPECT_EQ(previews, 1);
        EXPECT_EQ(dialogs.count(Kind::Error), 0) << dialogs.last(Kind::Error).toStdString();
    }
}

// The first three cases write the same range, 1 to 31 March, in different ways. In ImpossibleTo
// the From is valid and 30 February does not exist, so the message must name the To typing.
// PartialFrom has a year and a month but no day.
INSTANTIATE_TEST_SUITE_P(
    Typed, TypedPrintRange,
    ::testing::Values(
        TypedRange{"Iso", "2027-03-01", "2027-03-31", {"March 2027-03-10"}, nullptr},
        TypedRange{"IsoWithoutZeros", "2027-3-1", "2027-3-31", {"March 2027-03-10"}, nullptr},
        TypedRange{"ShortFormat", "3/1/2027", "3/31/2027", {"March 2027-03-10"}, nullptr},
        TypedRange{"ImpossibleTo", "2027-06-01", "2027-02-30", {}, "2027-02-30"},
        TypedRange{"PartialFrom", "2028-1", "2028-12-31", {}, "2028-1"},
        TypedRange{"ClearedTo", "2027-01-01", "", {}, ""}),
    [](const ::testing::TestParamInfo<TypedRange>& p) { return std::string(p.param.name); });

} // namespace
} // namespace korvex::test
