#pragma once

#include "dbwidgets/dbgrid.h"

#include <QAbstractItemDelegate>
#include <QBasicTimer>
#include <QPersistentModelIndex>

namespace korvex::checklists {

// The grid of the list under construction: its cells are typed into in place, and its own
// ways of adding a row (the Insert key, and the down arrow on the last row or in an empty
// list) add the row to the table, where the row order numbers it.
//
// Typing as in any grid: a key opens the current cell with that key in it; Tab and Shift+Tab
// go across the cells; leaving the row (Up, Down, Tab past the last cell, a click on another
// row) and Enter store the row. Escape in an open cell puts back what the cell held; Escape
// again drops the row's unstored changes. Every other way out keeps what was typed.
// A click on a cell that is not current makes it current; a click on the current cell opens it
// once no double click can follow, and a double click opens it at once. A key typed before the
// late opening opens the cell itself, with that key, and the late opening is dropped.
// The row is stored before the grid moves, so the current cell never goes missing while the
// rows are read again.
class ListGrid : public dbwidgets::DbGrid {
    Q_OBJECT
public:
    explicit ListGrid(QWidget* parent = nullptr);

    // Hands the text of an open cell editor to the row and closes the editor. When the row
    // refuses the text (the model reports why), false; with keepRefused the editor then stays
    // open with the typing, for the user to decide.
    bool finishCellEdit(bool keepRefused = false);
    // Closes an open cell editor without handing its text to the row.
    void revertCell();
    // Stores the row being typed; false when it could not be stored (reported by failed()).
    bool storeRow();
    // A key for the grid, from the grid itself or from an open cell: true when it was used.
    bool gridKey(QKeyEvent* event);

signals:
    // Adding or storing a row failed; message is the table engine's text.
    void failed(const QString& message);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // Letters never search the rows: they are typed into the cell.
    void keyboardSearch(const QString&) override {}

private:
    enum class Add { Insert, Append };
    void addRow(Add how);
    void goTo(int row, int column);
    void cancelRow();
    store::Table* openTable() const;

    QPersistentModelIndex m_pressedCurrent; // the current cell, when the mouse went down on it
    bool m_doubleClicked = false;           // the release to come ends a double click
    // Opens m_openCell, the current cell clicked, when the double-click time is over.
    QBasicTimer m_openLater;
    QPersistentModelIndex m_openCell;
};

} // namespace korvex::checklists
