#include "checklists/listeditor.h"

#include "checklists/listfields.h"
#include "checklists/listfiles.h"
#include "platform/dialogs.h"
#include "store/catalogue.h"
#include "store/guards.h"
#include "store/replacement.h"
#include "store/table.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace korvex::checklists {

using store::DbError;
using store::Table;

namespace {

const QString NewListExists = QStringLiteral("New list exists and is open.");
const QString SavedAndClosed = QStringLiteral("Open list is saved and closed.");
const QString SaveTheList = QStringLiteral("Save the list?");
const QString OpenedByAnother = QStringLiteral(
    "The list is opened by another user.\r\n(It kan only be edited by one user at the time).");
const QString NoOpenListSave = QStringLiteral("No open list ");
const QString NoListOpened = QStringLiteral("No list opened");
const QString NoOpenList = QStringLiteral("No open list");
const QString InvalidName = QStringLiteral("Invalid name, please change.");
const QString NoName =
    QStringLiteral("The list needs a name before \".DAT\". The list was not saved.");
const QString SaveEdits = QStringLiteral("Save edits?\n\rSelect Save or Save as");
const QString CannotReplace =
    QStringLiteral("%1 cannot be replaced: the file is read-only or opened by another user.\r\n"
                   "The list was not saved.");
const QString CloseWithoutRow =
    QStringLiteral("The row being typed cannot be stored.\r\nClose without storing it?");
const QString NewListLabel = QStringLiteral("(New list)");
const QString NoNameFile = QStringLiteral("NoName.DAT");
const QString Filter = QStringLiteral("Checklists|*.DAT");
const QString KeyIndex = QStringLiteral("Key");

QString bracketed(const QString& name) {
    return QLatin1Char('(') + name + QLatin1Char(')');
}

bool writable(const QString& path) {
    return !QFileInfo::exists(path) ||
           (QFileInfo(path).permissions() & QFileDevice::WriteOwner) != 0;
}

} // namespace

ListEditor::ListEditor(Table& list, platform::Dialogs& dialogs, const ListFolders& folders,
                       ChecklistSession& session, QObject* parent)
    : QObject(parent), m_list(list), m_dialogs(dialogs), m_folders(folders),
      m_rowOrder(list, session) {
    m_list.close();
    m_list.setTableName(QString());
    m_list.setOpenMode(Table::OpenMode::Shared); // until the first Open asks for exclusive use
    if (!session.sourceListsFound)
        session.sourceListsFound = !store::tableFiles(m_folders.sourceLists).isEmpty();
    m_openSourceVisible = session.sourceListsFound;
}

ListEditor::ListState ListEditor::listState() const {
    if (m_list.tableName().isEmpty())
        return ListState::None;
    if (!m_list.isOpen())
        return ListState::Closed;
    return isScratch() ? ListState::NewList : ListState::FileList;
}

bool ListEditor::isScratch() const {
    return m_list.isMemory() &&
           m_list.tableName().compare(store::tables::Templist, Qt::CaseInsensitive) == 0;
}

template <typename Work> void ListEditor::guarded(Work&& work) {
    try {
        work();
    } catch (const DbError& e) {
        m_dialogs.error(e.message());
    }
}

void ListEditor::postPending() {
    if (m_list.isOpen() && m_list.isEditing())
        m_list.post();
}

void ListEditor::newList() {
    guarded([&] {
        if (m_list.isOpen()) {
            if (isScratch()) {
                m_dialogs.information(NewListExists);
                return;
            }
            m_dialogs.information(SavedAndClosed);
            runSave();
            m_list.close();
        }
        store::buildMemoryTable(m_folders.databases, store::tables::Glist, m_list,
                                store::tables::Templist);
        m_list.setIndexName(KeyIndex);
        m_list.open();
        m_label = NewListLabel;
    });
}

void ListEditor::openList() {
    guarded([&] {
        if (m_list.isOpen() && m_dialogs.confirm(SaveTheList))
            runSaveAs();
        // Closed before the dialog: cancelling it leaves no list open.
        m_list.close();
        platform::FileRequest request;
        request.title = tr("Open checklist");
        request.folder = m_folders.standardLists;
        request.filter = qtFileFilter(Filter);
        const QString picked = withDatExtension(m_dialogs.openFile(request));
        if (picked.isEmpty())
            return;
        m_list.setTableName(QFileInfo(picked).absoluteFilePath());
        m_list.setIndexName(store::listName(picked));
        // Asked once, kept for the window's life: lists that Save as opens later are
        // opened exclusively too.
        m_list.setOpenMode(Table::OpenMode::Exclusive);
        try {
            m_list.open();
        } catch (const DbError& e) {
            // A write-protected list is in no one's hands: the engine's reason tells what to
            // mend, where "opened by another user" would send the user looking for one.
            if (e.code() == store::ErrorCode::ReadOnlyFile)
                m_dialogs.error(e.message());
            else
                m_dialogs.information(OpenedByAnother);
            return;
        }
        m_label = bracketed(store::listName(picked));
    });
}

// A file list holds every posted row already: Save stores the pending edit and re-reads.
void ListEditor::runSave() {
    if (!isScratch()) {
        postPending();
        m_list.refresh();
    } else {
        runSaveAs();
    }
    m_edited = false; // also after a Save as that was cancelled or refused
}

void ListEditor::save() {
    if (m_list.tableName().isEmpty()) {
        m_dialogs.message(NoOpenListSave);
        return;
    }
    guarded([&] { runSave(); });
}

void ListEditor::saveAs() {
    if (m_list.tableName().isEmpty()) {
        m_dialogs.message(NoListOpened);
        return;
    }
    guarded([&] { runSaveAs(); });
}

// Callers make sure the list has a table name.
void ListEditor::runSaveAs() {
    postPending();
    platform::FileRequest request;
    request.title = tr("Save checklist as");
    request.folder = m_folders.standardLists;
    request.fileName = isScratch() ? NoNameFile : m_list.tableName();
    request.filter = qtFileFilter(Filter);
    request.finalName = finalListPath;
    const QString chosen = finalListPath(m_dialogs.saveFile(request));
    if (chosen.isEmpty()) {
        m_edited = false;
        return;
    }
    const QString path = QFileInfo(chosen).absoluteFilePath();
    const QString name = store::listName(path);
    if (name == store::tables::Templist) {
        m_dialogs.information(InvalidName);
        return;
    }
    if (name.isEmpty()) { // ".DAT" alone
        m_dialogs.information(NoName);
        return;
    }
    if (sameFileAsList(path)) {
        // Replacing the list's own file would delete the rows to be copied: store them instead.
        runSave();
        return;
    }
    if (replaceRefused(path))
        return;
    copyInto(path);
    m_list.setTableName(path);
    m_list.setIndexName(name);
    m_list.open();
    m_label = bracketed(name);
    m_edited = false;
}

bool ListEditor::sameFileAsList(const QString& path) const {
    if (m_list.isMemory())
        return false;
    const QString own = m_list.filePath();
    const QFileInfo target(
        store::resolveFile(QFileInfo(path).absolutePath(), QFileInfo(path).fileName()));
    return !own.isEmpty() && target.exists() &&
           QFileInfo(own).canonicalFilePath() == target.canonicalFilePath();
}

// The chosen name's old list is replaced only once the copy is whole (copyInto); one that
// cannot be replaced is refused before anything is changed, and the user is told.
bool ListEditor::replaceRefused(const QString& path) {
    Table old;
    old.setTableName(path);
    if (!old.exists())
        return false;
    const QString dat = old.filePath();
    const QFileInfo fi(dat);
    const QString idx = store::resolveFile(
        fi.absolutePath(), fi.fileName().left(fi.fileName().size() - 4) + QStringLiteral(".IDX"));
    bool replaceable = writable(dat) && writable(idx) && !fi.isDir();
    if (replaceable) {
        // Open elsewhere: an exclusive open is refused.
        try {
            old.setOpenMode(Table::OpenMode::Exclusive);
            old.open();
            old.close();
        } catch (const DbError& e) {
            replaceable = e.code() != store::ErrorCode::TableInUse &&
                          e.code() != store::ErrorCode::ReadOnlyFile;
        }
    }
    if (!replaceable)
        m_dialogs.information(CannotReplace.arg(QDir::toNativeSeparators(dat)));
    return !replaceable;
}

// Copies Key, Object and Check of every row of the open list into a new file at path, in one
// transaction. A list already at path is replaced only by the whole copy, in one step. On a
// failure the new file goes again and the list is opened as it was.
void ListEditor::copyInto(const QString& path) {
    const bool wasOpen = m_list.isOpen();
    const Table::OpenMode mode = m_list.openMode();
    Table target;
    target.setTableName(path);
    std::optional<store::TableReplacement> replacement;
    bool created = false;
    bool listClosed = false;
    store::ControlsDisabled listOff(m_list);
    store::ControlsDisabled targetOff(target);
    try {
        m_list.readDefs();
        // The new file comes before the list lets go of its own: a folder that refuses it
        // leaves the list open as it was.
        if (!target.exists()) {
            store::createChecklistFile(path, m_list.defs().fields);
            created = true;
        } else {
            replacement.emplace(path, store::checklistDefs(path, m_list.defs().fields));
            target.setTableName(replacement->tempPath());
        }
        m_list.close();
        listClosed = true;
        target.open();
        {
            store::LockedWork work(target); // the copy in one transaction
            // The copy only reads the list, so a write-protected one is copied all the same.
            m_list.setOpenMode(Table::OpenMode::ReadOnly);
            m_list.open();
            m_list.setOpenMode(mode);
            const int total = m_list.recordCount();
            int done = 0;
            emit copying(done, total);
            for (m_list.first(); !m_list.eof(); m_list.next()) {
                target.append();
                for (const QString& f : {fields::Key, fields::Object, fields::Check})
                    target.setValue(f, m_list.value(f));
                target.post();
                if (++done % 64 == 0 && done < total)
                    emit copying(done, total);
            }
            emit copying(total, total);
            work.commit();
        }
        target.close();
        if (replacement)
            replacement->finish();
        m_list.close();
    } catch (...) {
        m_list.setOpenMode(mode);
        try {
            target.close();
            if (created)
                target.deleteTable();
        } catch (...) {
        }
        try {
            if (listClosed) {
                m_list.close();
                if (wasOpen)
                    m_list.open();
            }
        } catch (...) {
        }
        throw;
    }
}

void ListEditor::deleteList() {
    if (m_list.tableName().isEmpty()) {
        m_dialogs.message(NoOpenList);
        return;
    }
    if (!m_dialogs.confirm(QStringLiteral("Delete %1?").arg(m_list.tableName())))
        return;
    guarded([&] {
        m_list.close();
        m_list.deleteTable();
        m_label.clear();
    });
}

bool ListEditor::closeRequested() {
    bool close = false;
    guarded([&] {
        // Asked while the scratch list still exists (it is gone after Delete).
        if (isScratch() && m_list.exists() && m_dialogs.confirm(SaveTheList))
            runSaveAs();
        if (m_edited && m_dialogs.confirm(SaveEdits))
            return; // stays open, so the user can choose Save or Save as
        close = storeOrDropPending();
    });
    return close;
}

// The row being typed is stored; when it cannot be, the user hears why and may drop it.
bool ListEditor::storeOrDropPending() {
    try {
        postPending();
        return true;
    } catch (const DbError& e) {
        m_dialogs.error(e.message());
    }
    return dropUnstoredTyping();
}

bool ListEditor::dropUnstoredTyping() {
    if (!m_dialogs.confirm(CloseWithoutRow))
        return false;
    if (m_list.isEditing())
        m_list.cancel();
    return true;
}

void ListEditor::navigatorClick(NavigatorButton button) {
    if (!m_list.isOpen())
        return;
    guarded([&] {
        switch (button) {
        case NavigatorButton::Prior:
            m_list.prior();
            return;
        case NavigatorButton::Next:
            m_list.next();
            return;
        case NavigatorButton::Insert:
            m_list.insert();
            break;
        case NavigatorButton::Delete:
            if (m_list.recordCount() == 0)
                return;
            m_list.remove(); // without asking; the Key is left as a gap
            break;
        case NavigatorButton::Edit:
            m_list.edit();
            break;
        }
        m_edited = true;
    });
}

void ListEditor::moveUp() {
    guarded([&] { m_rowOrder.moveUp(); });
}

void ListEditor::moveDown() {
    guarded([&] { m_rowOrder.moveDown(); });
}

} // namespace korvex::checklists
