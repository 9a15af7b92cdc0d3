#pragma once

#include "store/tablemodel.h"

#include <QPointer>
#include <QStringList>
#include <QTableView>

namespace korvex::dbwidgets {

// A read-only grid over a table model: the chosen fields as columns in their order, column
// titles, a row indicator on the current row, resizable columns fitted to the width. The
// grid's current row and the table's current row follow each other.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    // Shows model's table with fields as columns, in order. A grid whose selection of several
    // lines must stay passes refreshAfterMove false (see TableModel::followSelection).
    void setDataSource(store::TableModel* model, const QStringList& fields,
                       bool refreshAfterMove = true);
    store::TableModel* tableModel() const { return m_model; }
    // Column of a field, or -1.
    int columnOf(const QString& field) const;
    // The share of the width each column gets when the columns are fitted (equal shares when
    // not given).
    void setColumnWeights(const QList<int>& weights);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();

    QPointer<store::TableModel> m_model;
    QStringList m_fields;
    QList<int> m_weights;
    bool m_fitted = false;
};

} // namespace korvex::dbwidgets
