/*
 * Keeps a spin box and one integer field of a table's current row in step. Signals from the table
 * lead to reload, which shows the field; a change in the box leads to onValueChanged, which writes
 * it to the row. m_loading separates the two directions, so showing a value never stores it.
 */
#include "dbwidgets/spinfield.h"

#include "store/table.h"

namespace korvex::dbwidgets {

using store::DbError;
using store::Table;

SpinField::SpinField(QWidget* parent) : QSpinBox(parent) {
    setRange(1, 99);
    setValue(1);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    connect(this, &QSpinBox::valueChanged, this, &SpinField::onValueChanged);
}

void SpinField::setDataSource(Table* table, const QString& field) {
    if (m_table)
        disconnect(m_table, nullptr, this, nullptr);
    m_table = table;
    m_field = field;
    if (m_table) {
        connect(m_table, &Table::currentChanged, this, &SpinField::reload);
        connect(m_table, &Table::rowsChanged, this, &SpinField::reload);
        connect(m_table, &Table::fieldChanged, this, [this](const QString& f) {
            if (f.compare(m_field, Qt::CaseInsensitive) == 0)
                reload();
        });
    }
    reload();
}

void SpinField::reload() {
    if (!m_table || !m_table->isOpen())
        return;
    try {
        if (m_table->recordCount() == 0 && m_table->state() != Table::State::Insert)
            return;
        const int v = m_table->integer(m_field);
        m_loading = true;
        // A stored 150 is shown as 99 under the default range, while the row keeps 150 because
        // m_loading blocks the write.
        setValue(qBound(minimum(), v, maximum()));
        m_loading = false;
    } catch (const DbError&) {
        m_loading = false;
    }
}

void SpinField::onValueChanged(int v) {
    if (m_loading || !m_table || !m_table->isOpen())
        return;
    try {
        // An equal value needs no edit, but a null field is still written so that it gets a real
        // value.
        if (m_table->integer(m_field) == v && !m_table->isNull(m_field))
            return;
        if (m_table->state() == Table::State::Browse)
            m_table->edit();
        m_table->setValue(m_field, v);
    } catch (const DbError&) {
        // The write failed, so the box goes back to what the row holds.
        reload();
    }
}

} // namespace korvex::dbwidgets
