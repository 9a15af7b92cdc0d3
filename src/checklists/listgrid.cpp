/*
 * Lets the user edit a table's rows in cells, storing a changed row before the grid moves to
 * another one. Keys reach gridKey from keyPressEvent, or from the delegate's event filter while a
 * cell editor has the focus, and it passes them on to goTo, storeRow or addRow. An open cell is
 * committed to the model first, then the row is stored in the table; if storing fails, the failed
 * signal carries the reason and the current row stays. A click on the current cell opens it
 * through the m_openLater timer, which further input or a loss of focus stops.
 */
#include "checklists/listgrid.h"

#include "store/table.h"
#include "store/tablemodel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <utility>

namespace korvex::checklists {

namespace {

// Cell editors take no more characters than the field holds; the keys that move, store or
// take back go to the grid, which decides what becomes of the typing.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(ListGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // An open editor has the keyboard focus, so its keys are caught here before the base delegate
    // applies its own commit and close rules to them. When gridKey declines a key, such as Enter
    // with Ctrl, the base handling still runs.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
            case Qt::Key_Escape:
            case Qt::Key_Enter:
            case Qt::Key_Return:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                if (m_grid->gridKey(key))
                    return true;
                break;
            default:
                break;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto* line = qobject_cast<QLineEdit*>(editor);
        const auto* model = qobject_cast<const store::TableModel*>(index.model());
        // The limit is set only for line editors directly over a store::TableModel. An unknown
        // column gives no field index, and a field without a size keeps the editor's default
        // length.
        if (line && model && model->table()) {
            const store::TableDefs& defs = model->table()->defs();
            const int field = defs.fieldIndex(model->columns().value(index.column()).field);
            if (field >= 0 && defs.fields[field].size > 0)
                line->setMaxLength(defs.fields[field].size);
        }
        return editor;
    }

private:
    ListGrid* m_grid;
};

} // namespace

ListGrid::ListGrid(QWidget* parent) : DbGrid(parent) {
    // setItemDelegate does not take ownership; the delegate is deleted with the grid because the
    // grid is its parent.
    setItemDelegate(new CellDelegate(this));
    // Not the view's own opening on a click of the current cell: it drops the keys typed while
    // it waits out the double-click time (see mouseReleaseEvent).
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setFocusPolicy(Qt::StrongFocus);
    setTabKeyNavigation(true);
}

store::Table* ListGrid::openTable() const {
    store::TableModel* model = tableModel();
    store::Table* table = model ? model->table() : nullptr;
    return table && table->isOpen() ? table : nullptr;
}

// Commits the open cell and returns false when the model refused the value. A refused editor stays
// open with its text if keepRefused is set; otherwise it closes and the typing is gone. With no
// cell open there is nothing to refuse, so the result is true.
bool ListGrid::finishCellEdit(bool keepRefused) {
    if (state() != QAbstractItemView::EditingState)
        return true;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor || !tableModel())
        return true;
    bool refused = false;
    // commitData returns nothing, so a refusal is noticed by listening to the model's failed
    // signal during the call. The lambda refers to a local variable, which is why the connection
    // is cut right afterwards.
    const QMetaObject::Connection watch =
        connect(tableModel(), &store::TableModel::failed, this, [&refused] { refused = true; });
    commitData(editor);
    disconnect(watch);
    if (!refused || !keepRefused)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    return !refused;
}

// Returns true also when there is nothing to store, so callers can read false as "stay on this
// row".
bool ListGrid::storeRow() {
    finishCellEdit();
    store::Table* table = openTable();
    if (!table || !table->isEditing())
        return true;
    // Read before storing, since the rows are read again by it and the current index may not
    // survive. Without a current cell the column is -1, which becomes 0.
    const int column = qMax(0, currentIndex().column());
    try {
        table->finishEdit();
    } catch (const store::DbError& e) {
        emit failed(e.message());
        return false;
    }
    // The rows were read again: the cell the user stood on stays the current one.
    const int row = tableModel()->currentRow();
    if (row >= 0)
        setCurrentIndex(model()->index(row, column));
    return true;
}

// Another row is stored into first: the grid moves only once the rows stand still.
void ListGrid::goTo(int row, int column) {
    finishCellEdit();
    if (row != currentIndex().row() && !storeRow())
        return;
    // Made after the row was stored, because an index from before the rows were read again may no
    // longer hold. A row or column out of range gives an invalid index and the grid stays put.
    const QModelIndex target = model()->index(row, column);
    if (target.isValid())
        setCurrentIndex(target);
}

void ListGrid::revertCell() {
    if (QWidget* editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void ListGrid::cancelRow() {
    store::Table* table = openTable();
    if (table && table->isEditing())
        table->cancel();
}

// Returns true when the key has been dealt with, even if nothing moved, and false to leave it to
// the caller's base class.
bool ListGrid::gridKey(QKeyEvent* event) {
    // Enter on the keypad carries KeypadModifier and would otherwise fail the NoModifier tests
    // below.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const QModelIndex at = currentIndex();
    const int rows = model() ? model()->rowCount() : 0;
    const int lastColumn = model() ? model()->columnCount() - 1 : -1;
    const bool editorOpen = state() == QAbstractItemView::EditingState;
    switch (event->key()) {
    case Qt::Key_Escape:
        if (mods != Qt::NoModifier)
            return false;
        // Escape works in two steps: the first drops the typing in the open cell, the next one
        // cancels the unstored changes of the whole row.
        if (editorOpen)
            revertCell();
        else
            cancelRow();
        return true;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        if (mods != Qt::NoModifier)
            return false;
        storeRow();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (!at.isValid()) {
            finishCellEdit();
            return true;
        }
        // Tab runs through the cells row by row. With 3 columns and 5 rows, Tab on row 1, column 2
        // goes to row 2, column 0, and Backtab goes back. On the very last cell Tab only commits
        // the typing, as does Backtab on the very first.
        const bool back = event->key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
        if (!back && at.column() < lastColumn)
            goTo(at.row(), at.column() + 1);
        else if (!back && at.row() + 1 < rows)
            goTo(at.row() + 1, 0);
        else if (back && at.column() > 0)
            goTo(at.row(), at.column() - 1);
        else if (back && at.row() > 0)
            goTo(at.row() - 1, lastColumn);
        else
            finishCellEdit();
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        if (mods != Qt::NoModifier)
            return false;
        // Down on the last row starts a new one. This stands before the validity test because an
        // empty grid has no current cell, yet Down has to add its first row.
        if (event->key() == Qt::Key_Down && openTable() && (rows == 0 || at.row() == rows - 1)) {
            addRow(Add::Append);
            return true;
        }
        if (!at.isValid())
            return false;
        const CursorAction action = event->key() == Qt::Key_Up       ? MoveUp
                                    : event->key() == Qt::Key_Down   ? MoveDown
                                    : event->key() == Qt::Key_PageUp ? MovePageUp
                                                                     : MovePageDown;
        // moveCursor only works out the target; goTo makes the move, so that the row is stored
        // first. The column is kept.
        const QModelIndex target = moveCursor(action, mods);
        if (target.isValid())
            goTo(target.row(), at.column());
        else
            finishCellEdit();
        return true;
    }
    case Qt::Key_Insert:
        if (mods != Qt::NoModifier || !openTable())
            return false;
        addRow(Add::Insert);
        return true;
    default:
        return false;
    }
}

void ListGrid::keyPressEvent(QKeyEvent* event) {
    m_openLater.stop(); // the key opens the cell or moves on, whatever the click would have done
    if (gridKey(event)) {
        event->accept();
        return;
    }
    DbGrid::keyPressEvent(event);
}

void ListGrid::mousePressEvent(QMouseEvent* event) {
    m_openLater.stop();
    const QModelIndex at = indexAt(event->position().toPoint());
    // Has to be noted before the base class handles the press, which may make the clicked cell
    // current. A click that merely selects a cell therefore does not open it.
    m_pressedCurrent = at.isValid() && at == currentIndex() && state() != EditingState
                           ? QPersistentModelIndex(at)
                           : QPersistentModelIndex();
    if (at.isValid() && currentIndex().isValid() && at.row() != currentIndex().row() && !storeRow())
        return; // the row could not be stored: the grid stays on it
    DbGrid::mousePressEvent(event);
}

// A click on the current cell opens it when no double click can follow any more. Until then
// every key opens the cell itself, with the key, as on any current cell.
void ListGrid::mouseReleaseEvent(QMouseEvent* event) {
    const QPersistentModelIndex pressed = std::exchange(m_pressedCurrent, {});
    // The release that ends a double click must not start the wait again; it uses up the flag set
    // in mouseDoubleClickEvent.
    const bool afterDoubleClick = std::exchange(m_doubleClicked, false);
    DbGrid::mouseReleaseEvent(event);
    if (pressed.isValid() && !afterDoubleClick && event->button() == Qt::LeftButton &&
        indexAt(event->position().toPoint()) == pressed && state() != EditingState) {
        m_openCell = pressed;
        m_openLater.start(QApplication::doubleClickInterval(), this);
    }
}

void ListGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    m_openLater.stop();
    DbGrid::mouseDoubleClickEvent(event);
    m_doubleClicked = true;
}

void ListGrid::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_openLater.timerId()) {
        DbGrid::timerEvent(event);
        return;
    }
    // A basic timer repeats until it is stopped, and one click may open the cell only once.
    m_openLater.stop();
    const QPersistentModelIndex cell = std::exchange(m_openCell, {});
    // The rows, the current cell or the editing state may have changed during the wait, so all are
    // checked again.
    if (cell.isValid() && cell == currentIndex() && state() != EditingState)
        edit(cell);
}

void ListGrid::focusOutEvent(QFocusEvent* event) {
    m_openLater.stop();
    DbGrid::focusOutEvent(event);
}

void ListGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (current != previous)
        m_openLater.stop();
    DbGrid::currentChanged(current, previous);
}

// The new row stands where the row order puts it and becomes the current row, to be filled in
// from its first cell.
void ListGrid::addRow(Add how) {
    if (!storeRow())
        return;
    // Used without a null test: gridKey calls addRow only after openTable() has returned a table.
    // storeRow's true does not prove that there is one.
    store::Table* table = tableModel()->table();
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
        setCurrentIndex(model()->index(row, 0));
}

} // namespace korvex::checklists
