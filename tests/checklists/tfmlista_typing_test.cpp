// The checklist editor's grid typed into as people type: every key goes to the widget that has
// the focus, clicks land on the cells, and what is stored is read back from the list's file.
#include "windowfixture.h"

#include <QAbstractItemView>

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
