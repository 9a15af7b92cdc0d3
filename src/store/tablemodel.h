#pragma once

#include "store/table.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <vector>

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

    // Keeps the handle's cursor and the selection model's current row in step. After a move
    // asked for by the view, the rows are read afresh when another user changed the table,
    // unless refreshAfterMove is false (a view whose selection of several lines must stay).
    void followSelection(QItemSelectionModel* selection, bool refreshAfterMove = true);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Row of the handle's current row, -1 when there is none.
    int currentRow() const;

    // A line stands for the row it showed, even after other users added or deleted rows
    // before it: the bookmark of the row shown on line `row` (read now for a line not shown
    // yet), 0 when there is none.
    Table::Bookmark shownRow(int row) const;
    // Makes the row shown on line `row` current. A row deleted meanwhile is reported through
    // failed() with rowGoneText(), the rows are read afresh, and false is returned.
    bool goToShownRow(int row);
    // The message for a row another user deleted.
    void setRowGoneText(const QString& text) { m_rowGoneText = text; }
    QString rowGoneText() const { return m_rowGoneText; }
    // Reports a row that has gone as goToShownRow() does.
    void reportRowGone();
    // Reads the rows afresh when another user changed the table since they were read.
    void refreshIfChanged();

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
    bool m_refreshAfterMove = true;
    mutable std::vector<Table::Bookmark> m_shown; // per line, once shown
    QString m_rowGoneText = QStringLiteral("This row was deleted by another user.");
};

} // namespace korvex::store
