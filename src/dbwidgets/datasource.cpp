/*
 * Answers views from a snapshot of the cursor's row while an insert is pending, and from the table
 * model otherwise. The snapshot is taken on beforeInsert, while the stored values can still be
 * read.
 */
#include "dbwidgets/datasource.h"

namespace korvex::dbwidgets {

using store::Table;

DataSource::DataSource(Table* table, QObject* parent) : TableModel(table, parent) {
    connect(table, &Table::beforeInsert, this, &DataSource::rememberCurrentRow);
}

// Called while the cursor still stands on its stored row, just before the new row begins.
void DataSource::rememberCurrentRow() {
    m_row = currentRow();
    m_stored.clear();
    // With no current row the snapshot stays empty, and -1 matches no valid index in data().
    if (m_row < 0)
        return;
    for (int c = 0; c < columnCount(); ++c) {
        QMap<int, QVariant> cell;
        for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::CheckStateRole)})
            cell.insert(role, TableModel::data(index(m_row, c), role));
        m_stored.append(cell);
    }
}

QVariant DataSource::data(const QModelIndex& index, int role) const {
    const Table* t = table();
    // Roles not saved in the snapshot come back as an invalid QVariant.
    if (t && t->state() == Table::State::Insert && index.isValid() && index.row() == m_row &&
        m_row == currentRow() && index.column() < m_stored.size())
        return m_stored[index.column()].value(role);
    return TableModel::data(index, role);
}

} // namespace korvex::dbwidgets
