#pragma once

#include "store/table.h"

#include <QPointer>
#include <QSpinBox>

namespace korvex::dbwidgets {

// A spin field for a quantity: always a whole number in its range (1 to 99 unless set
// otherwise). Text that is not a number in range is never taken; leaving the field puts the
// last good value back. Optionally bound to an integer field of a table's current row, which
// then receives every change at once.
class SpinField : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinField(QWidget* parent = nullptr);

    void setDataSource(store::Table* table, const QString& field);

private:
    void reload();
    void onValueChanged(int value);

    QPointer<store::Table> m_table;
    QString m_field;
    bool m_loading = false;
};

} // namespace korvex::dbwidgets
