#include "checklists/sourcelist.h"

#include "checklists/listfields.h"
#include "checklists/listfiles.h"
#include "platform/dialogs.h"
#include "store/guards.h"
#include "store/table.h"

#include <QDir>
#include <QFileInfo>

namespace korvex::checklists {

using store::DbError;
using store::Table;

namespace {
const QString NoListOpen = QStringLiteral("No list open");
const QString Filter = QStringLiteral("Sorce lists(*.DAT)|*.DAT");
const QString NoCheckField =
    QStringLiteral("%1 is not a source list: it has no field \"Check\" to copy from.");
} // namespace

SourceList::SourceList(Table& source, platform::Dialogs& dialogs, const QString& sourceListsFolder,
                       QObject* parent)
    : QObject(parent), m_source(source), m_dialogs(dialogs), m_folder(sourceListsFolder) {}

bool SourceList::isOpen() const {
    return m_source.isOpen();
}

void SourceList::activate() {
    if (m_source.isOpen())
        return;
    platform::FileRequest request;
    request.title = tr("Open source list");
    request.folder = m_folder;
    request.filter = qtFileFilter(Filter);
    const QString picked = m_dialogs.openFile(request);
    if (picked.isEmpty())
        return;
    try {
        m_source.setTableName(QFileInfo(picked).absoluteFilePath());
        m_source.setIndexName(QString());
        m_source.setOpenMode(Table::OpenMode::Shared);
        m_source.open();
        if (!m_source.hasField(fields::Check)) {
            m_source.close();
            m_dialogs.information(NoCheckField.arg(QDir::toNativeSeparators(picked)));
        }
    } catch (const DbError& e) {
        m_dialogs.error(e.message());
    }
}

void SourceList::copyCurrent() {
    if (!m_target || !m_target->isOpen()) {
        m_dialogs.message(NoListOpen);
        return;
    }
    if (!m_source.isOpen() || m_source.recordCount() == 0)
        return; // no row under the cursor: nothing to copy
    try {
        // The row under the cursor may have been deleted by another instance meanwhile.
        if (!m_source.bookmarkValid(m_source.bookmark())) {
            m_dialogs.error(ItemGone);
            m_source.refresh();
            return;
        }
    } catch (const DbError& e) {
        m_dialogs.error(e.message());
        return;
    }
    Table::Bookmark at = 0;
    try {
        // What is being typed in the list is stored first, apart from the copy.
        m_target->finishEdit();
        at = m_target->bookmark();
    } catch (const DbError& e) {
        m_dialogs.error(e.message());
        return;
    }
    try {
        // The new row is numbered and stored as it comes; a copy that fails takes it back.
        store::LockedWork work(*m_target);
        const QString check = m_source.text(fields::Check);
        m_target->append(); // numbered in front of the editor's current row
        if (!m_target->isEditing())
            m_target->edit();
        m_target->setValue(fields::Check, check);
        m_target->post();
        work.commit();
    } catch (const DbError& e) {
        try {
            if (m_target->isOpen() && m_target->bookmarkValid(at))
                m_target->gotoBookmark(at);
        } catch (const DbError&) {
            // The failure of the copy is the one to report.
        }
        m_dialogs.error(e.message());
    }
}

void SourceList::exit() {
    m_source.close();
}

} // namespace korvex::checklists
