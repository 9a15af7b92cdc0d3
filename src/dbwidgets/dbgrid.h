#pragma once

#include "store/table.h"

#include <QPointer>
#include <QStringList>
#include <QTableView>

namespace korvex::dbwidgets {

// A read-only grid over a table model: chosen fields as columns in a chosen order, column
// titles, a row indicator on the current row, resizable columns fitted to the width. The
// grid's current row and the table's current row follow each other (model row r is the
// table's row number r + 1 in its current order).
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    // model shows table; fields are the columns to show, in order (empty: all of them).
    void setDataSource(QAbstractItemModel* model, store::Table* table,
                       const QStringList& fields = {});
    store::Table* table() const { return m_table; }
    // Model column of a field, or -1.
    int columnOf(const QString& field) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrangeColumns();
    void fitColumns();
    void followTable();
    void onCurrentRowChanged(const QModelIndex& current);

    QPointer<store::Table> m_table;
    QStringList m_fields;
    bool m_syncing = false;
    bool m_fitted = false;
};

} // namespace korvex::dbwidgets
