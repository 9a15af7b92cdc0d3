#pragma once

#include "checklists/checklistsession.h"
#include "checklists/roworder.h"

#include <QObject>
#include <QString>

namespace korvex::store {
class Table;
}
namespace korvex::platform {
class Dialogs;
}

namespace korvex::checklists {

// The checklist editor without its window. The window owns the open-list handle and forwards
// each handler to one function here, then shows label() in its title panel. Every prompt and
// message goes through the dialogs; an engine error ends the command with the error box.
//
// The open list is in one of four states: none (no table name, at creation), the new list (the
// scratch list Templist in memory), a file list, or closed (the last table name remains, after
// a cancelled or failed Open and after Delete).
class ListEditor : public QObject {
    Q_OBJECT
public:
    enum class ListState { None, NewList, FileList, Closed };
    enum class NavigatorButton { Prior, Next, Insert, Delete, Edit };

    // The window's creation: no list, edited flag clear, and whether "Open source" is offered.
    ListEditor(store::Table& list, platform::Dialogs& dialogs, const ListFolders& folders,
               ChecklistSession& session, QObject* parent = nullptr);

    void newList();    // Lists > New
    void openList();   // Lists > Open
    void save();       // Lists > Save
    void saveAs();     // Lists > Save as
    void deleteList(); // Lists > Delete
    // Exit, the close box and every other close: asks what is to be asked and returns whether
    // the window may close. A row being typed is stored first.
    bool closeRequested();
    // Typing that cannot be handed to the row: asks whether to close without it, and drops the
    // row's unstored changes when the user says so.
    bool dropUnstoredTyping();
    // A navigator button: does its action on the open list; Insert, Delete and Edit set the
    // edited flag. Nothing happens while no list is open.
    void navigatorClick(NavigatorButton button);
    void moveUp();   // the button "Move up"
    void moveDown(); // the button "Move down"

    QString label() const { return m_label; } // text of lbListname
    bool edited() const { return m_edited; }
    ListState listState() const;
    bool openSourceVisible() const { return m_openSourceVisible; }
    // The open-list handle, for the source list window and the test print.
    store::Table& list() const { return m_list; }
    RowOrder& rowOrder() { return m_rowOrder; }

signals:
    // Save as copying the list's rows into its new file: done of total, from 0 up to total,
    // every few rows.
    void copying(int done, int total);

private:
    void runSaveAs();
    void runSave();
    bool isScratch() const;
    void postPending();
    bool storeOrDropPending();
    bool sameFileAsList(const QString& path) const;
    bool replaceRefused(const QString& path);
    void copyInto(const QString& path);
    template <typename Work> void guarded(Work&& work);

    store::Table& m_list;
    platform::Dialogs& m_dialogs;
    ListFolders m_folders;
    RowOrder m_rowOrder;
    QString m_label;
    bool m_edited = false;
    bool m_openSourceVisible = false;
};

} // namespace korvex::checklists
