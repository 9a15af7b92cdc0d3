/*
 * Shows a table handle's records to Qt views and keeps the handle's cursor and a selection model's
 * current row in step. Signals of the handle become model resets or dataChanged; clicks and edits
 * go the other way through goToShownRow, which finds the row by bookmark and not by line number.
 * data() records those bookmarks in m_shown while it reads cells, and a reset forgets them.
 * m_syncing stops one direction from setting off the other. Lines count from 0 here, records from
 * 1 in the handle.
 */
#include "store/tablemodel.h"

#include <QItemSelectionModel>
#include <QLocale>

namespace korvex::store {

TableModel::TableModel(Table* table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table) {
    connect(table, &Table::rowsChanged, this, &TableModel::reset);
    connect(table, &Table::currentChanged, this, &TableModel::onCurrentChanged);
    connect(table, &Table::fieldChanged, this, &TableModel::onFieldChanged);
    // Qt clears QPointers before it emits destroyed, so reset() already finds m_table null and the
    // views go empty.
    connect(table, &QObject::destroyed, this, &TableModel::reset);
}

void TableModel::setColumns(const QList<Column>& columns) {
    beginResetModel();
    m_columns = columns;
    // Done inside the reset, so no view can ask for a new column with the field indexes of the old
    // ones.
    resolveFields();
    endResetModel();
}

void TableModel::reset() {
    beginResetModel();
    resolveFields(); // the handle may have opened another table
    // Line numbers mean other rows after a reset, so old bookmarks would send an edit or a click
    // to the wrong row.
    m_shown.clear();
    endResetModel();
    // Comes after endResetModel() because views lose their current index in a reset; this selects
    // the cursor's line again.
    onCurrentChanged();
}

void TableModel::resolveFields() {
    m_fieldIndexes.clear();
    // Adds an entry for every column, -1 without a handle too, so the list stays aligned with
    // m_columns.
    for (const Column& c : m_columns)
        m_fieldIndexes << (m_table ? m_table->defs().fieldIndex(c.field) : -1);
}

int TableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_table)
        return 0;
    return m_table->recordCount();
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

int TableModel::fieldColumn(const QString& field) const {
    // A field shown in two columns is found at the first of them.
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!m_table ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::CheckStateRole)
        return QVariant();
    const int field = m_fieldIndexes.value(index.column(), -1);
    if (field < 0 || field >= m_table->fieldCount())
        return QVariant();
    QVariant v;
    try {
        v = m_table->valueAt(index.row() + 1, field);
        if (size_t(index.row()) >= m_shown.size())
            m_shown.resize(size_t(index.row()) + 1, 0);
        m_shown[size_t(index.row())] = m_table->bookmarkAt(index.row() + 1);
    } catch (const DbError&) {
        return QVariant(); // shown empty; the next move or edit reports the failure
    }
    const bool isBool = m_table->defs().fields[field].type == FieldType::Boolean;
    // Booleans appear as a check box, a null one unchecked, and the display role below gives them
    // no text.
    if (role == Qt::CheckStateRole)
        return isBool ? QVariant(v.toBool() ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role == Qt::EditRole || isBool)
        return role == Qt::EditRole ? v : QVariant();
    // Editors got the plain QDate above; just the displayed text follows the user's locale.
    if (v.typeId() == QMetaType::QDate)
        return QLocale().toString(v.toDate(), QLocale::ShortFormat);
    return v;
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_columns.size())
        return QVariant();
    const Column& c = m_columns[section];
    return c.header.isEmpty() ? c.field : c.header;
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_editable && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!m_editable || !m_table || role != Qt::EditRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    try {
        // goToShownRow() has already emitted failed() when it returns false, so nothing more is
        // reported here.
        if (!goToShownRow(index.row()))
            return false;
        m_table->edit();
        m_table->setValue(m_columns[index.column()].field, value);
    } catch (const DbError& e) {
        emit failed(e.message());
        return false;
    }
    return true;
}

int TableModel::currentRow() const {
    if (!m_table || !m_table->isOpen() || m_table->recordCount() == 0)
        return -1;
    return m_table->recNo() - 1;
}

void TableModel::onCurrentChanged() {
    int row = currentRow();
    // Rows other users added before the current one move it past the lines shown, until the
    // rows are read afresh.
    if (row >= rowCount())
        row = -1;
    if (row >= 0 && !m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    // m_syncing is set when the move began in the view, whose selection then already stands on the
    // line.
    if (m_selection && !m_syncing && row >= 0) {
        // setCurrentIndex() emits currentRowChanged at once; the flag makes the handler in
        // followSelection() return instead of moving the cursor again.
        m_syncing = true;
        // Keeps the user's column; without a current index column() is -1, which becomes 0.
        const int col = std::max(0, m_selection->currentIndex().column());
        m_selection->setCurrentIndex(index(row, col), QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
        m_syncing = false;
    }
}

void TableModel::onFieldChanged(const QString& field) {
    const int row = currentRow();
    const int col = fieldColumn(field);
    if (row >= 0 && row < rowCount() && col >= 0)
        emit dataChanged(index(row, col), index(row, col));
}

void TableModel::followSelection(QItemSelectionModel* selection, bool refreshAfterMove) {
    m_selection = selection;
    m_refreshAfterMove = refreshAfterMove;
    connect(selection, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The current index is invalid when the selection is emptied, as in a model reset,
                // and the cursor then stays where it is.
                if (m_syncing || !m_table || !current.isValid() || !m_table->isOpen())
                    return;
                m_syncing = true;
                const bool moved = goToShownRow(current.row());
                m_syncing = false;
                // Not from inside the view's own handling of the click that got here.
                if (moved && m_refreshAfterMove)
                    QMetaObject::invokeMethod(this, &TableModel::refreshIfChanged,
                                              Qt::QueuedConnection);
            });
}

Table::Bookmark TableModel::shownRow(int row) const {
    if (!m_table || row < 0)
        return 0;
    // A stored 0 counts as not shown, so the bookmark is read by position instead.
    if (size_t(row) < m_shown.size() && m_shown[size_t(row)] != 0)
        return m_shown[size_t(row)];
    try {
        return m_table->bookmarkAt(row + 1);
    } catch (const DbError&) {
        return 0;
    }
}

bool TableModel::goToShownRow(int row) {
    if (!m_table || !m_table->isOpen())
        return false;
    // Taken before the checks below. A 0 passes both bookmark tests and ends in reportRowGone(),
    // unless the line is that of a new row being entered.
    const Table::Bookmark b = shownRow(row);
    try {
        // A new row being entered stands on its line until it is stored.
        if (m_table->state() == Table::State::Insert && row == currentRow())
            return true;
        if (b != 0 && m_table->bookmark() == b)
            return true;
        if (b != 0 && m_table->bookmarkValid(b)) {
            m_table->gotoBookmark(b);
            return true;
        }
    } catch (const DbError& e) {
        // RecordNotFound means the row vanished between the check and the move, so it falls
        // through to the same report as an invalid bookmark. Other errors keep their own text and
        // cause no refresh.
        if (e.code() != ErrorCode::RecordNotFound) {
            emit failed(e.message());
            return false;
        }
    }
    reportRowGone();
    return false;
}

void TableModel::reportRowGone() {
    emit failed(m_rowGoneText);
    // Not from inside the view's own handling of the click that got here.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked when the queued call runs, since the handle may have been closed or
            // destroyed in between. Having this as context drops the call if the model itself is
            // gone.
            if (!m_table || !m_table->isOpen())
                return;
            try {
                m_table->refresh();
            } catch (const DbError& e) {
                emit failed(e.message());
            }
        },
        Qt::QueuedConnection);
}

void TableModel::refreshIfChanged() {
    // Also reached through the event queue, so the handle's state is tested afresh.
    if (!m_table || !m_table->isOpen() || !m_table->changedElsewhere())
        return;
    try {
        m_table->refresh();
    } catch (const DbError& e) {
        emit failed(e.message());
    }
}

} // namespace korvex::store
