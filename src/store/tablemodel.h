#pragma once

#include "store/table.h"

#include <QAbstractTableModel>
#include <QPointer>

class QItemSelectionModel;

namespace korvex::store {

// A view's model over a table handle: one column per chosen field, rows in the table's
// current order. Read-only unless made editable, in which case setData edits and posts
// through the handle. Follows the handle's notifications; with followSelection() the
// handle's cursor and the view's current row move together. Views call the model from Qt's
// event handling, where an exception must not pass: a failure of the handle there is reported
// through failed() instead, and a row that cannot be read shows empty.
class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString header;
    };

    explicit TableModel(Table* table, QObject* parent = nullptr);

    Table* table() const { return m_table; }
    // Columns to show; an empty header shows the field name.
    void setColumns(const QList<Column>& columns);
    QList<Column> columns() const { return m_columns; }
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }

    // Keeps the handle's cursor and the selection model's current row in step.
    void followSelection(QItemSelectionModel* selection);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Row of the handle's current row, -1 when there is none.
    int currentRow() const;

signals:
    // A move or an edit asked for by the view failed; message is the store's text.
    void failed(const QString& message);

private:
    void reset();
    void resolveFields();
    void onCurrentChanged();
    void onFieldChanged(const QString& field);
    int fieldColumn(const QString& field) const;

    QPointer<Table> m_table;
    QList<Column> m_columns;
    QList<int> m_fieldIndexes; // per column, -1 for a field the table lacks
    QPointer<QItemSelectionModel> m_selection;
    bool m_editable = false;
    bool m_syncing = false;
};

} // namespace korvex::store
