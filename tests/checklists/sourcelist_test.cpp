/*
 * Checks how checks are copied from a source list into the checklist held by the editor, with
 * scripted dialogs giving the file choices and keeping the messages. A typical test writes a
 * source file, picks it, starts a new list and calls copyCurrent, which puts the source's current
 * row in front of the list's current row. The tests share both tables with the editor and the
 * source list, so they move the cursors and read the rows directly. The target has to be open when
 * a row is copied, not yet when the source is picked.
 */
#include "checklists/listeditor.h"
#include "checklists/listfields.h"
#include "checklists/sourcelist.h"
#include "listfixture.h"
#include "scripteddialogs.h"

#include <memory>

namespace korvex::test {
namespace {

using checklists::ListEditor;
using checklists::SourceList;
using store::Table;
using test::ScriptedDialogs;
using Kind = ScriptedDialogs::Kind;

// An editor with its source list, and a source list file with the given checks.
class SourceListTest : public ListFolderFixture {
protected:
    // Returns the full path, as the file dialog would give it. Rows keep the order of checks.
    QString makeSource(const QString& fileName, const QStringList& checks,
                       const store::TableDefs& layout = store::layouts::sourceList()) {
        store::createTableIfMissing(folders.sourceLists, fileName, layout);
        Table t;
        t.setDatabaseName(folders.sourceLists);
        t.setTableName(fileName);
        t.open();
        for (const QString& c : checks) {
            t.append();
            t.setValue(f::Interval, QStringLiteral("1 year"));
            // A layout may lack Check; its rows then hold the Interval alone.
            if (t.hasField(f::Check))
                t.setValue(f::Check, c);
            t.post();
        }
        return folders.sourceLists + '/' + fileName;
    }

    // The answer is queued first because activate asks for the file. While a source list is open
    // activate asks nothing, so a second pick needs sources.exit() before it.
    void pickSource(const QString& path) {
        dialogs.fileAnswers.enqueue(path);
        sources.activate();
        sources.setTarget(&list); // "Open source"
    }

    // "Key:Object:Check" of the open list in Key order.
    QStringList listRows() { return rowsOf(list, true); }

    // The editor and the source list are built from the dialogs and tables, so these are declared
    // first and outlive them.
    ScriptedDialogs dialogs;
    Table list;
    Table source;
    ListEditor editor{list, dialogs, folders, session};
    SourceList sources{source, dialogs, folders.sourceLists};
};

TEST_F(SourceListTest, ACopyIntoAnEmptyListIsRowOne) {
    pickSource(makeSource(QStringLiteral("Batterier.DAT"), {"acid level"}));
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_EQ(dialogs.fileRequests[0].folder, folders.sourceLists);
    EXPECT_EQ(dialogs.fileRequests[0].filter, QStringLiteral("Sorce lists(*.DAT) (*.DAT *.dat)"));
    editor.newList();
    sources.copyCurrent();
    // The middle part is empty: a copy fills Check but not Object.
    EXPECT_EQ(listRows(), QStringList{"1::acid level"});
}

TEST_F(SourceListTest, CopiesGoInFrontOfTheEditorsCurrentRow) {
    pickSource(makeSource(QStringLiteral("Batterier.DAT"), {"s1", "s2"}));
    editor.newList();
    // Added as c, b, a because each new row goes in front of the current one, which gives a, b, c.
    for (const char* o : {"c", "b", "a"}) {
        list.append();
        // The first row of an empty list is still in Edit after append; later ones are back in
        // Browse and need edit before a value can be set.
        if (list.state() == Table::State::Browse)
            list.edit();
        list.setValue(f::Object, QLatin1String(o));
        list.post();
    }
    // On b: s1 takes Key 2 and b moves to 3, then s2 takes Key 2, pushing s1 to 3 and b to 4.
    list.setRecNo(2);
    sources.copyCurrent();
    source.next();
    sources.copyCurrent();
    EXPECT_EQ(listRows(), (QStringList{"1:a:", "2::s2", "3::s1", "4:b:", "5:c:"}));
    EXPECT_EQ(list.recNo(), 2);
}

TEST_F(SourceListTest, ALongCheckIsCopiedWhole) {
    const QString check = QString(250, QLatin1Char('x'));
    pickSource(makeSource(QStringLiteral("Long.DAT"), {check}));
    editor.newList();
    sources.copyCurrent();
    list.first();
    EXPECT_EQ(list.text(f::Check), check);
}

// A Check longer than the list's field holds cannot be copied: nothing is added.
TEST_F(SourceListTest, ACopyThatFailsAddsNothing) {
    const QString tooLong = QString(300, QLatin1Char('x'));
    store::TableDefs wide = store::layouts::sourceList();
    // Wide enough for both texts, so it is the list that refuses them and not the source.
    wide.fields[wide.fieldIndex(f::Check)].size = 300000;
    for (const QString& check : {tooLong, QString(200000, QLatin1Char('y'))}) {
        // The size in the name gives each round a file of its own.
        const QString name = QStringLiteral("Wide%1.DAT").arg(check.size());
        pickSource(makeSource(name, {check}, wide));
        editor.newList();
        sources.copyCurrent();
        EXPECT_EQ(listRows(), QStringList()) << check.size();
        EXPECT_TRUE(dialogs.last(Kind::Error).contains("Check")) << check.size();
        // Without this the next round's pick would not ask for its file.
        sources.exit();
    }
}

// The row under the cursor was deleted by another instance: said, and nothing is copied.
TEST_F(SourceListTest, ARowDeletedElsewhereIsNotCopied) {
    const QString path = makeSource(QStringLiteral("Shared.DAT"), {"s1", "s2"});
    pickSource(path);
    editor.newList();
    Table other;
    other.setTableName(path);
    other.open();
    other.remove(); // s1, where the source list's cursor stands
    sources.copyCurrent();
    EXPECT_EQ(dialogs.last(Kind::Error), checklists::ItemGone);
    EXPECT_EQ(listRows(), QStringList());
    sources.copyCurrent(); // read afresh: s2 now
    EXPECT_EQ(listRows(), QStringList{"1::s2"});
}

TEST_F(SourceListTest, NoListOpenWithoutAListAndAfterACancelledOpen) {
    pickSource(makeSource(QStringLiteral("Batterier.DAT"), {"s1"}));
    sources.copyCurrent();
    EXPECT_EQ(dialogs.last(Kind::Message), QStringLiteral("No list open"));

    editor.newList();
    sources.copyCurrent();
    dialogs.reset();
    dialogs.confirmAnswers.enqueue(false);
    editor.openList(); // cancelled
    sources.copyCurrent();
    EXPECT_EQ(dialogs.last(Kind::Message), QStringLiteral("No list open"));
    // Opened again only to count: the one row is the copy made before the cancelled open.
    list.open();
    EXPECT_EQ(list.recordCount(), 1);
}

TEST_F(SourceListTest, AChecklistFileServesAsASourceList) {
    const QString pumps = listPath(QStringLiteral("Pumps.DAT"));
    makeList(pumps, {"x", "y"});
    pickSource(pumps);
    ASSERT_TRUE(sources.isOpen());
    editor.newList();
    source.next();
    sources.copyCurrent();
    // makeList stores "check y" for object y, and only that text is taken over.
    EXPECT_EQ(listRows(), QStringList{"1::check y"});
}

// A file without "Check" is refused when it is picked, not after an empty row was added.
TEST_F(SourceListTest, AFileWithoutCheckIsRefusedWhenPicked) {
    store::TableDefs layout = store::layouts::sourceList();
    // Check is the last field of the layout.
    layout.fields.removeLast();
    const QString path = makeSource(QStringLiteral("Odd.DAT"), {"x"}, layout);
    // Opened before the pick, so that a row added by mistake would show in the count.
    editor.newList();
    pickSource(path);
    EXPECT_FALSE(sources.isOpen());
    EXPECT_TRUE(dialogs.last(Kind::Information).contains(QStringLiteral("\"Check\"")));
    EXPECT_TRUE(dialogs.last(Kind::Information).contains(QStringLiteral("Odd.DAT")));
    sources.copyCurrent();
    EXPECT_EQ(list.recordCount(), 0);
}

TEST_F(SourceListTest, ExitClosesTheSourceListSoTheDialogComesBack) {
    pickSource(makeSource(QStringLiteral("Batterier.DAT"), {"s1"}));
    sources.activate();
    EXPECT_EQ(dialogs.count(Kind::OpenFile), 1);
    sources.exit();
    EXPECT_FALSE(sources.isOpen());
    // No answer is queued here; the request alone is counted.
    sources.activate();
    EXPECT_EQ(dialogs.count(Kind::OpenFile), 2);
}

} // namespace
} // namespace korvex::test
