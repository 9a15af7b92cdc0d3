#pragma once

#include "checklists/checklistsession.h"
#include "checklists/listfields.h"
#include "store/catalogue.h"
#include "store/guards.h"
#include "store/table.h"
#include "testfolder.h"

#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace korvex::test {

namespace f = checklists::fields;

// A folder tree with the template Glist, an empty standard lists folder and an empty source
// lists folder.
class ListFolderFixture : public ::testing::Test {
protected:
    ListFolderFixture() {
        folders.databases = folder.mkdir(QStringLiteral("Databases"));
        folders.standardLists = folder.mkdir(QStringLiteral("Lists/Standardlists")) + '/';
        folders.sourceLists = folder.mkdir(QStringLiteral("Lists/Source lists"));
        store::createTableIfMissing(folders.databases, store::tables::Glist,
                                    store::layouts::glist());
    }

    QString listPath(const QString& fileName) const { return folders.standardLists + fileName; }

    // A checklist file as Save as makes it, with one row per object, Keys from 1.
    void makeList(const QString& path, const QStringList& objects) {
        store::createChecklistFile(path, store::layouts::checklistFields().fields);
        store::Table t;
        t.setTableName(path);
        t.open();
        store::LockedWork work(t); // one transaction, however many rows
        for (int i = 0; i < objects.size(); ++i) {
            t.append();
            t.setValue(f::Key, i + 1);
            t.setValue(f::Object, objects[i]);
            t.setValue(f::Check, QStringLiteral("check ") + objects[i]);
            t.post();
        }
        work.commit();
    }

    // "Key:Object" (with withCheck "Key:Object:Check") of every row of a table in its current
    // order; the cursor ends on the row it was on.
    static QStringList rowsOf(store::Table& t, bool withCheck = false) {
        QStringList rows;
        const int at = t.recNo();
        for (t.first(); !t.eof(); t.next()) {
            QString row = QStringLiteral("%1:%2").arg(t.integer(f::Key)).arg(t.text(f::Object));
            if (withCheck)
                row += QLatin1Char(':') + t.text(f::Check);
            rows << row;
        }
        if (at > 0)
            t.setRecNo(at);
        return rows;
    }

    // The rows of a checklist file, read through its list-named index.
    static QStringList rowsOfFile(const QString& path) {
        store::Table t;
        t.setTableName(path);
        t.setIndexName(store::listName(QFileInfo(path).fileName()));
        t.setOpenMode(store::Table::OpenMode::ReadOnly);
        t.open();
        return rowsOf(t);
    }

    TestFolder folder;
    checklists::ListFolders folders;
    checklists::ChecklistSession session;
};

} // namespace korvex::test
