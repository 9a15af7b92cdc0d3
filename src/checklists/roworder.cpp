#include "checklists/roworder.h"

#include "checklists/checklistsession.h"
#include "checklists/listfields.h"
#include "store/guards.h"
#include "store/table.h"

#include <limits>
#include <optional>

namespace korvex::checklists {

using store::Table;

namespace {

const QString KeysFull =
    QStringLiteral("No row can be added here: the numbers of the rows after it have reached the "
                   "largest number a row can have. Nothing was changed.");

void setKey(Table& t, int key) {
    t.edit();
    t.setValue(fields::Key, key);
    t.post();
}

// After work that failed (its locked part already rolled back): drops what is left of a
// change and puts the list back in its own order.
// After a failed numbering or move: the list's own order again and, for a move, the row that
// was to move as the current row, as before the button was pressed.
void restore(Table& t, const QString& index, std::optional<Table::Bookmark> row = {}) {
    try {
        if (t.isEditing())
            t.cancel();
        if (t.isOpen() && t.indexName() != index)
            t.setIndexName(index);
        if (row && t.isOpen() && t.bookmarkValid(*row))
            t.gotoBookmark(*row);
    } catch (...) {
        // The first failure is the one to report.
    }
}

} // namespace

RowOrder::RowOrder(Table& list, ChecklistSession& session, QObject* parent)
    : QObject(parent), m_list(list), m_session(session) {
    connect(&list, &Table::beforeInsert, this, &RowOrder::beforeInsert);
    connect(&list, &Table::newRecord, this, &RowOrder::newRecord);
}

void RowOrder::beforeInsert() {
    m_session.insertPosition = m_list.recordCount() == 0 ? 1 : m_list.integer(fields::Key);
    m_insertAt = m_list.bookmark();
}

void RowOrder::newRecord() {
    const int position = m_session.insertPosition;
    const QString index = m_list.indexName();
    store::ControlsDisabled off(m_list);
    bool only = false;
    try {
        store::LockedWork work(m_list);
        m_list.post(); // the new row, empty
        const Table::Bookmark added = m_list.bookmark();
        only = m_list.recordCount() == 1;
        if (!only) {
            // Storage order, so a changed Key does not move rows under the walk.
            m_list.setIndexName(QString());
            for (m_list.first(); !m_list.eof(); m_list.next()) {
                const int key = m_list.integer(fields::Key);
                if (m_list.bookmark() != added && key >= position) {
                    // A list written elsewhere may hold the largest number already; the
                    // locked work is then rolled back whole.
                    if (key == std::numeric_limits<int>::max())
                        throw store::DbError(store::ErrorCode::InvalidValue, KeysFull);
                    setKey(m_list, key + 1);
                }
            }
            m_list.setIndexName(index);
            m_list.gotoBookmark(added);
        }
        setKey(m_list, only ? 1 : position);
        work.commit();
    } catch (...) {
        restore(m_list, index, m_insertAt);
        throw;
    }
    if (only)
        m_list.edit(); // left open, so the user or the copy fills it in
    else
        m_list.refresh();
}

bool RowOrder::moveUp() {
    return move(-1);
}

bool RowOrder::moveDown() {
    return move(1);
}

bool RowOrder::move(int direction) {
    if (!m_list.isOpen())
        return false;
    m_list.finishEdit();
    const int count = m_list.recordCount();
    if (count == 0 || m_list.recNo() == (direction < 0 ? 1 : count))
        return false;
    const QString index = m_list.indexName();
    store::ControlsDisabled off(m_list);
    const Table::Bookmark moved = m_list.bookmark();
    const int key = m_list.integer(fields::Key);
    // The nearest Key below (above) this one that a row holds; gaps are skipped.
    std::optional<int> neighbour;
    try {
        m_list.setIndexName(QString());
        for (m_list.first(); !m_list.eof(); m_list.next()) {
            const int k = m_list.integer(fields::Key);
            const bool beyond = direction < 0 ? k < key : k > key;
            if (beyond && (!neighbour || (direction < 0 ? k > *neighbour : k < *neighbour)))
                neighbour = k;
        }
        m_list.setIndexName(index);
    } catch (...) {
        restore(m_list, index, moved);
        throw;
    }
    if (!neighbour) {
        m_list.gotoBookmark(moved);
        return false;
    }
    try {
        store::LockedWork work(m_list);
        m_list.findKey({*neighbour});
        setKey(m_list, key);
        m_list.gotoBookmark(moved);
        setKey(m_list, *neighbour);
        work.commit();
    } catch (...) {
        restore(m_list, index, moved);
        throw;
    }
    m_list.refresh();
    return true;
}

} // namespace korvex::checklists
