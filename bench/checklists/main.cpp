// Save as of a checklist of 2,000 rows (250-character Checks) by the editor's rules, against the
// same rows copied with SQLite into a new file of the same layout; five runs, interleaved, each
// run's times and ratio, then the median ratio.
#include "checklists/checklistsession.h"
#include "checklists/listeditor.h"
#include "scripteddialogs.h"
#include "store/catalogue.h"
#include "store/guards.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

using namespace korvex;

namespace {

// Builds one source list in a temporary folder, then in each run saves it under a new name through
// ListEditor and copies it again with plain SQLite, one straight after the other. Earlier copies
// are removed first, outside the clock, so both sides start without a target file. The editor's
// file dialogs are answered from a queue, which lets the save run without a user. The ratios are
// sorted for the median at the end; the budget is only printed, and main returns 0 whatever the
// ratio.
constexpr int Rows = 2000;
constexpr int Runs = 5;

void build(const QString& path) {
    store::createChecklistFile(path, store::layouts::checklistFields().fields);
    store::Table t;
    t.setTableName(path);
    t.open();
    store::LockedWork work(t);
    for (int i = 1; i <= Rows; ++i) {
        t.append();
        t.setValue(QStringLiteral("Key"), i);
        t.setValue(QStringLiteral("Object"), QStringLiteral("Object number %1").arg(i));
        QString check;
        // Words are added until the text has at least 250 characters, and left(250) then cuts it
        // to exactly that. The number in each word depends on the row and the length so far: row 1
        // starts "check7 check14 check22 ", from 7 + 0, 7 + 7 and 7 + 15.
        while (check.size() < 250)
            check += QStringLiteral("check%1 ").arg((i * 7 + check.size()) % 1000);
        t.setValue(QStringLiteral("Check"), check.left(250));
        t.post();
    }
    work.commit();
}

void removeList(const QString& path) {
    QFile::remove(path);
    // Swaps the last four characters, so path must end in an extension such as .DAT: Copy.DAT also
    // removes Copy.IDX. On the first run there is nothing to remove, and the failed removal is
    // ignored.
    QFile::remove(path.left(path.size() - 4) + QStringLiteral(".IDX"));
}

// The editor with the list open, as Lists > Open leaves it; times Lists > Save as.
double editorSaveAs(const checklists::ListFolders& folders, const QString& from,
                    const QString& to) {
    test::ScriptedDialogs dialogs;
    checklists::ChecklistSession session;
    store::Table list;
    checklists::ListEditor editor(list, dialogs, folders, session);
    dialogs.fileAnswers.enqueue(from);
    editor.openList();
    // Queued only after openList has run and before the clock starts, so the time covers saveAs
    // alone.
    dialogs.fileAnswers.enqueue(to);
    QElapsedTimer timer;
    timer.start();
    editor.saveAs();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    using Kind = test::ScriptedDialogs::Kind;
    // Any dialog other than the two file choices means the save did not run straight through, so
    // its text is printed; the run still counts.
    for (const auto& shown : dialogs.shown)
        if (shown.kind != Kind::OpenFile && shown.kind != Kind::SaveFile)
            std::printf("unexpected message: %s\n", qPrintable(shown.text));
    return ms;
}

// A new file of the same layout, the rows copied into it with one prepared INSERT.
double rawCopy(const QString& from, const QString& to) {
    QElapsedTimer timer;
    timer.start();
    store::createChecklistFile(to, store::layouts::checklistFields().fields);
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    sqlite3_open_v2(QFile::encodeName(from).constData(), &src, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(QFile::encodeName(to).constData(), &dst, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(src, "SELECT \"Key\",\"Object\",\"Check\" FROM korvex_rows", -1, &read,
                       nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(dst, "INSERT INTO korvex_rows(\"Key\",\"Object\",\"Check\") VALUES(?,?,?)",
                       -1, &insert, nullptr);
    // One transaction around all rows; without it SQLite would commit every INSERT by itself, and
    // the copy would be far slower.
    sqlite3_exec(dst, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    while (sqlite3_step(read) == SQLITE_ROW) {
        for (int c = 0; c < 3; ++c)
            sqlite3_bind_value(insert, c + 1, sqlite3_column_value(read, c));
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_exec(dst, "COMMIT", nullptr, nullptr, nullptr);
    // Statements are finalized before their connections, because sqlite3_close refuses a
    // connection that still has open statements. The closing is part of the time returned.
    sqlite3_finalize(insert);
    sqlite3_finalize(read);
    sqlite3_close(dst);
    sqlite3_close(src);
    return double(timer.nsecsElapsed()) / 1e6;
}

int rowsIn(const QString& path) {
    store::Table t;
    t.setTableName(path);
    t.setOpenMode(store::Table::OpenMode::ReadOnly);
    t.open();
    return t.recordCount();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    QDir root(tmp.path());
    checklists::ListFolders folders;
    folders.databases = root.filePath(QStringLiteral("Databases"));
    // The trailing slash is needed because file names are appended to this folder directly, as in
    // standardLists + "Pumps.DAT".
    folders.standardLists = root.filePath(QStringLiteral("Lists/Standardlists")) + QLatin1Char('/');
    folders.sourceLists = root.filePath(QStringLiteral("Lists/Source lists"));
    for (const QString& f : {folders.databases, folders.standardLists, folders.sourceLists})
        root.mkpath(f);
    store::createTableIfMissing(folders.databases, store::tables::Glist, store::layouts::glist());
    const QString from = folders.standardLists + QStringLiteral("Pumps.DAT");
    build(from);
    std::vector<double> ratios;
    for (int r = 1; r <= Runs; ++r) {
        const QString a = folders.standardLists + QStringLiteral("Copy.DAT");
        const QString b = folders.standardLists + QStringLiteral("Raw.DAT");
        removeList(a);
        removeList(b);
        const double ours = editorSaveAs(folders, from, a);
        const double raw = rawCopy(from, b);
        if (rowsIn(a) != Rows || rowsIn(b) != Rows)
            std::printf("warning: a copy holds a different number of rows\n");
        ratios.push_back(ours / raw);
        std::printf("run %d: Save as of %d rows %.1f ms, SQLite copy into a new file %.1f ms, "
                    "ratio %.2f\n",
                    r, Rows, ours, raw, ours / raw);
        std::fflush(stdout);
    }
    // Runs is odd, so after sorting the element at Runs / 2, index 2 of 5, is the true median.
    std::sort(ratios.begin(), ratios.end());
    std::printf("median ratio of %d runs: %.2f (budget 3.00)\n", Runs, ratios[ratios.size() / 2]);
    return 0;
}
