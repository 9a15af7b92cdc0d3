#pragma once

#include "store/tablemodel.h"

#include <QList>
#include <QMap>

namespace korvex::dbwidgets {

// A data source: the rows of a table for its views (grids). Only stored rows belong in a view:
// while a new row is being entered, the row the cursor stood on keeps showing what is stored
// there instead of the new row's values; the new row shows once it is stored.
class DataSource : public store::TableModel {
    Q_OBJECT
public:
    explicit DataSource(store::Table* table, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void rememberCurrentRow();

    int m_row = -1;                      // the row the cursor stood on when the new row began
    QList<QMap<int, QVariant>> m_stored; // its cells, per column by role
};

} // namespace korvex::dbwidgets
