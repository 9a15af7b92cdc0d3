// The checklist editor's grid typed into as people type: every key goes to the widget that has
// the focus, clicks land on the cells, and what is stored is read back from the list's file.
#include "windowfixture.h"

#include <QAbstractItemView>
#include <QLineEdit>

namespace korvex::test {
namespace {

class GridTyping : public EditorWindowFixture {
protected:
    // Plays a script of steps joined by '|': "@row,column" clicks a cell, "<Key>" presses a
    // key (Down, Up, Tab, Backtab, Enter, Esc, Insert), anything else is typed key by key.
    void play(const QString& script) {
        static const QMap<QString, Qt::Key> keys{
            {"Down", Qt::Key_Down},    {"Up", Qt::Key_Up},      {"Tab", Qt::Key_Tab},
            {"Enter", Qt::Key_Return}, {"Esc", Qt::Key_Escape}, {"Insert", Qt::Key_Insert}};
        for (const QString& step : script.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            if (step.startsWith(QLatin1Char('@'))) {
                const QStringList at = step.mid(1).split(QLatin1Char(','));
                clickCell(at[0].toInt(), at[1].toInt());
            } else if (step == QLatin1String("<Backtab>")) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            } else if (step.startsWith(QLatin1Char('<'))) {
                const QString name = step.mid(1, step.size() - 2);
                ASSERT_TRUE(keys.contains(name)) << step.toStdString();
                QTest::keyClick(QApplication::focusWidget(), keys[name]);
            } else {
                for (const QChar c : step)
                    QTest::keyClicks(QApplication::focusWidget(), QString(c));
            }
            // After every step the grid has a current cell to type into.
            ASSERT_TRUE(grid()->currentIndex().isValid()) << "after " << step.toStdString();
        }
    }

    // "Key:Object:Check" of every row of a list file, in Key order.
    static QStringList fileRows(const QString& path) {
        store::Table t;
        t.setTableName(path);
        t.setIndexName(store::listName(QFileInfo(path).fileName()));
        t.setOpenMode(store::Table::OpenMode::ReadOnly);
        t.open();
        QStringList rows;
        for (t.first(); !t.eof(); t.next())
            rows << QStringLiteral("%1:%2:%3")
                        .arg(t.integer(f::Key))
                        .arg(t.text(f::Object), t.text(f::Check));
        return rows;
    }

    const QString pumps = listPath(QStringLiteral("Pumps.DAT"));
};

struct Typing {
    const char* name;
    bool newList; // a new list saved as Pumps afterwards, else Pumps with rows a, b, c
    const char* script;
    QStringList stored;
};

class TypingSequence : public GridTyping, public ::testing::WithParamInterface<Typing> {};

// The window is closed after the script (nothing asked), so the file holds what was stored.
TEST_P(TypingSequence, StoresWhatWasTyped) {
    const Typing& t = GetParam();
    openWindow();
    if (t.newList) {
        trigger(QStringLiteral("mnNyLista"));
    } else {
        makeList(pumps, {"a", "b", "c"});
        openList(pumps);
    }
    grid()->setFocus();
    play(QLatin1String(t.script));
    if (t.newList) {
        dialogs.fileAnswers.enqueue(pumps);
        dialogs.confirmAnswers.enqueue(false); // "Save the list?" as the window closes
        trigger(QStringLiteral("mnSparaListaSom"));
    }
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dialogs.count(Kind::Error) + dialogs.count(Kind::Information), 0);
    window.reset();
    EXPECT_EQ(fileRows(pumps), t.stored);
}

const QStringList abc{"1:a:check a", "2:b:check b", "3:c:check c"};

INSTANTIATE_TEST_SUITE_P(
    Sequences, TypingSequence,
    ::testing::Values(
        Typing{"DownFromRowToRow",
               false,
               "@0,0|A1|<Down>|B1|<Down>|C1|<Enter>",
               {"1:A1:check a", "2:B1:check b", "3:C1:check c"}},
        Typing{"UpFromRowToRow",
               false,
               "@2,1|C|<Up>|B|<Up>|A|<Up>|<Enter>",
               {"1:a:A", "2:b:B", "3:c:C"}},
        Typing{"TabAcrossAndOn",
               false,
               "@0,0|A1|<Tab>|one|<Tab>|B1|<Tab>|two|<Enter>",
               {"1:A1:one", "2:B1:two", "3:c:check c"}},
        Typing{"BacktabAcrossAndBack",
               false,
               "@1,1|two|<Backtab>|B1|<Backtab>|one",
               {"1:a:one", "2:B1:two", "3:c:check c"}},
        Typing{"ClickAnotherRowAfterAnEdit",
               false,
               "@0,0|A1|@2,1|Hello|<Enter>",
               {"1:A1:check a", "2:b:check b", "3:c:Hello"}},
        Typing{"DownOnTheLastRowAddsOneInFront",
               false,
               "@2,1|C1|<Down>|new|<Tab>|row|<Enter>",
               {"1:a:check a", "2:b:check b", "3:new:row", "4:c:C1"}},
        Typing{"EscapeTakesBackTheCell", false, "@0,1|typed|<Esc>|<Down>", abc},
        Typing{"EscapeTakesBackOnlyTheOpenCell",
               false,
               "@0,0|A1|<Tab>|zzz|<Esc>|<Down>",
               {"1:A1:check a", "2:b:check b", "3:c:check c"}},
        Typing{"EscapeTwiceTakesBackTheRow", false, "@0,0|A1|<Tab>|zzz|<Esc>|<Esc>|<Down>", abc},
        Typing{"StrayKeyThenEscapeThenAnotherRow", false, "@0,1|x|<Esc>|@1,0", abc},
        Typing{"EscapeTwiceThenTypingAgain",
               false,
               "@1,0|zzz|<Esc>|<Esc>|B2|<Enter>",
               {"1:a:check a", "2:B2:check b", "3:c:check c"}},
        Typing{"NewListTabAndDown",
               true,
               "<Down>|first|<Tab>|one|<Down>|second|<Tab>|two|<Down>|third|<Enter>",
               // A new row is filled in from its first cell. It stands in front of the last row,
               // so the second Down goes down to the row typed first, in the column it was in.
               {"1:second:two", "2:first:third"}},
        Typing{"NewListInsertAndEscape",
               true,
               "<Down>|first|<Insert>|second|<Esc>|<Esc>|<Tab>|two|<Enter>",
               {"1::two", "2:first:"}}),
    [](const ::testing::TestParamInfo<Typing>& p) { return std::string(p.param.name); });

// A click on a cell, then typing at a person's pace: the event loop runs before every key, as
// it does between a real user's keys, so timers started by the click get their turn.
struct Pace {
    const char* name;
    bool current; // the clicked cell is the current one already
    int ms;       // between the click and the first key, and between keys
    bool doubleClick;
};

class ClickThenType : public GridTyping, public ::testing::WithParamInterface<Pace> {
protected:
    void clickAt(const QModelIndex& cell) {
        const QPoint at = grid()->visualRect(cell).center();
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
        if (GetParam().doubleClick) {
            // What a double click brings after the first click.
            QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, at);
        }
    }
    void typeAtPace(const QString& text) {
        for (const QChar c : text) {
            QTest::qWait(GetParam().ms);
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        }
    }
    void pressAtPace(Qt::Key key) {
        QTest::qWait(GetParam().ms);
        QTest::keyClick(QApplication::focusWidget(), key);
    }
};

// "A1" into the cell clicked, Down, "B1" into the cell below, Enter.
TEST_P(ClickThenType, KeepsEveryKeyInOrder) {
    makeList(pumps, {"a", "b", "c"});
    openWindow();
    openList(pumps);
    const QModelIndex cell = grid()->model()->index(0, GetParam().current ? 0 : 1);
    grid()->setCurrentIndex(GetParam().current ? cell : grid()->model()->index(1, 0));
    ASSERT_EQ(grid()->currentIndex() == cell, GetParam().current);

    clickAt(cell);
    typeAtPace(QStringLiteral("A1"));
    pressAtPace(Qt::Key_Down);
    typeAtPace(QStringLiteral("B1"));
    pressAtPace(Qt::Key_Return);
    // Long enough for any editor the click would still open late: none opens, the grid keeps
    // the keys.
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    EXPECT_EQ(QApplication::focusWidget(), grid());

    window->close();
    window.reset();
    const QStringList stored = GetParam().current
                                   ? QStringList{"1:A1:check a", "2:B1:check b", "3:c:check c"}
                                   : QStringList{"1:a:A1", "2:b:B1", "3:c:check c"};
    EXPECT_EQ(fileRows(pumps), stored);
    EXPECT_EQ(dialogs.count(Kind::Error) + dialogs.count(Kind::Information), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paces, ClickThenType,
    ::testing::Values(
        Pace{"CurrentCellAtOnce", true, 0, false}, Pace{"CurrentCell50ms", true, 50, false},
        Pace{"CurrentCell200ms", true, 200, false}, Pace{"CurrentCell600ms", true, 600, false},
        Pace{"CurrentCellDoubleClick", true, 0, true}, Pace{"OtherCellAtOnce", false, 0, false},
        Pace{"OtherCell50ms", false, 50, false}, Pace{"OtherCell200ms", false, 200, false},
        Pace{"OtherCell600ms", false, 600, false}, Pace{"OtherCellDoubleClick", false, 0, true}),
    [](const ::testing::TestParamInfo<Pace>& p) { return std::string(p.param.name); });

// A click on the current cell alone opens it once the double-click time is over; a click on
// another cell only makes that one current.
TEST_F(GridTyping, ClickOnTheCurrentCellOpensItLate) {
    makeList(pumps, {"a", "b", "c"});
    openWindow();
    openList(pumps);
    const auto editor = [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); };
    grid()->setCurrentIndex(grid()->model()->index(0, 1));
    clickCell(0, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() != nullptr; }));
    EXPECT_EQ(editor()->text(), QStringLiteral("check a"));
    QTest::keyClick(editor(), Qt::Key_Escape);
    clickCell(1, 1);
    EXPECT_EQ(grid()->currentIndex(), grid()->model()->index(1, 1));
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    EXPECT_EQ(QApplication::focusWidget(), grid());
}

// Every Ctrl+Down is one move, however fast they come; Ctrl+Up the same way back.
TEST_F(GridTyping, EveryMoveKeyPressMovesTheRowOnce) {
    QStringList objects;
    for (int i = 1; i <= 12; ++i)
        objects << QString::number(i);
    makeList(pumps, objects);
    openWindow();
    openList(pumps);
    clickCell(0, 0);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(list().text(f::Object), QStringLiteral("1"));
    EXPECT_EQ(grid()->currentIndex().row(), 10);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(grid()->currentIndex().row(), 6);
    window.reset();
    const QStringList rows = fileRows(pumps);
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[6], QStringLiteral("7:1:check 1"));
    EXPECT_EQ(rows[0], QStringLiteral("1:2:check 2"));
    EXPECT_EQ(rows[11], QStringLiteral("12:12:check 12"));
}

} // namespace
} // namespace korvex::test
