#pragma once

#include "checklists/tfmexempellista.h"
#include "checklists/tfmlista.h"
#include "doubles.h"
#include "listfixture.h"
#include "platform/appvalues.h"
#include "windowtest.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <memory>

namespace korvex::test {

// An application folder with the template Glist and a red logo, and the checklist editor over
// it, made as the main window makes it but with the test doubles (a 1024 x 768 screen, a
// work area 684 high) and the process-wide values of that folder.
class EditorWindowFixture : public ListFolderFixture {
protected:
    using Kind = ScriptedDialogs::Kind;

    EditorWindowFixture() {
        values.folders = platform::Folders::fromApplicationFolder(folder.path());
        values.workAreaHeight = 684;
        values.company.name = QStringLiteral("Acme Inspections");
        writeLogo(Qt::red);
    }
    ~EditorWindowFixture() override { window.reset(); }

    void writeLogo(const QColor& colour) {
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(colour);
        ASSERT_TRUE(logo.save(folders.databases + QStringLiteral("/Logo.bmp"), "BMP"));
    }

    void openWindow() {
        window =
            std::make_unique<checklists::TfmLista>(doubles.services(), values, session, nullptr);
        ASSERT_TRUE(test::showActive(*window));
    }

    template <typename T> T* find(const QString& name) const {
        return test::child<T>(*window, name);
    }
    QAction* item(const QString& name) const { return find<QAction>(name); }
    void trigger(const QString& name) { item(name)->trigger(); }
    QString label() const { return find<QLabel>(QStringLiteral("lbListname"))->text(); }
    QTableView* grid() const { return find<QTableView>(QStringLiteral("gdLista")); }
    store::Table& list() const { return window->list(); }

    // Lists > Open of a file; "Save the list?" answered No when a list is open.
    void openList(const QString& path) {
        dialogs.fileAnswers.enqueue(path);
        if (list().isOpen())
            dialogs.confirmAnswers.enqueue(false);
        trigger(QStringLiteral("mnBefintligLista"));
    }

    // Types into the grid's current cell: the first key opens the cell editor, which takes
    // the rest. The cell editor stays open.
    void typeText(const QString& text) {
        QTest::keyClicks(grid(), text.left(1));
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    }
    // Clicks the grid's cell and types text into it.
    void typeInto(int row, int column, const QString& text) {
        clickCell(row, column);
        typeText(text);
    }
    void clickCell(int row, int column) {
        QTableView* g = grid();
        const QModelIndex cell = g->model()->index(row, column);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center());
    }
    void key(Qt::Key k) { QTest::keyClick(grid(), k); }

    // A source list file in the source lists folder, one row per check.
    QString makeSource(const QString& fileName, const QStringList& checks) {
        store::createTableIfMissing(folders.sourceLists, fileName, store::layouts::sourceList());
        store::Table t;
        t.setDatabaseName(folders.sourceLists);
        t.setTableName(fileName);
        t.open();
        for (const QString& c : checks) {
            t.append();
            t.setValue(f::Interval, QStringLiteral("1 year"));
            t.setValue(f::Check, c);
            t.post();
        }
        return folders.sourceLists + '/' + fileName;
    }

    // "Key:Object:Check" of the editor's list in Key order; the cursor stays.
    QStringList listRows() { return rowsOf(list(), true); }

    Doubles doubles;
    ScriptedDialogs& dialogs = doubles.dialogs;
    RecordingHelp& help = doubles.help;
    platform::AppValues values;
    std::unique_ptr<checklists::TfmLista> window;
};

} // namespace korvex::test
