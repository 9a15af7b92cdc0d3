#include "checklists/listgrid.h"

#include "store/table.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace korvex::checklists {

namespace {

// Cell editors take no more characters than the field holds, and Escape, like every other
// way out of a cell, keeps what was typed.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto* line = qobject_cast<QLineEdit*>(editor);
        const auto* model = qobject_cast<const store::TableModel*>(index.model());
        if (line && model && model->table()) {
            const store::TableDefs& defs = model->table()->defs();
            const int field = defs.fieldIndex(model->columns().value(index.column()).field);
            if (field >= 0 && defs.fields[field].size > 0)
                line->setMaxLength(defs.fields[field].size);
        }
        return editor;
    }
};

} // namespace

ListGrid::ListGrid(QWidget* parent) : DbGrid(parent) {
    setItemDelegate(new CellDelegate(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setFocusPolicy(Qt::StrongFocus);
}

void ListGrid::finishCellEdit() {
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void ListGrid::keyPressEvent(QKeyEvent* event) {
    const store::TableModel* model = tableModel();
    const bool open = model && model->table() && model->table()->isOpen();
    if (open && event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Insert) {
            addRow(Add::Insert);
            return;
        }
        const int rows = model->rowCount();
        if (event->key() == Qt::Key_Down && (rows == 0 || currentIndex().row() == rows - 1)) {
            addRow(Add::Append);
            return;
        }
    }
    DbGrid::keyPressEvent(event);
}

// The new row stands where the row order puts it and becomes the current row.
void ListGrid::addRow(Add how) {
    finishCellEdit();
    store::Table* table = tableModel()->table();
    const int column = qMax(0, currentIndex().column());
    try {
        if (how == Add::Insert)
            table->insert();
        else
            table->append();
    } catch (const store::DbError& e) {
        emit failed(e.message());
        return;
    }
    const int row = tableModel()->currentRow();
    if (row >= 0)
        setCurrentIndex(model()->index(row, column));
}

} // namespace korvex::checklists
