#pragma once

#include "dbwidgets/dbgrid.h"

namespace korvex::checklists {

// The grid of the list under construction: its cells are typed into in place, and its own
// ways of adding a row (the Insert key, and the down arrow on the last row or in an empty
// list) add the row to the table, where the row order numbers it. What was typed into a cell
// reaches the row when the cell is left; finishCellEdit() makes it reach it now.
class ListGrid : public dbwidgets::DbGrid {
    Q_OBJECT
public:
    explicit ListGrid(QWidget* parent = nullptr);

    // Hands the text of an open cell editor to the row and closes the editor.
    void finishCellEdit();

signals:
    // Adding a row failed; message is the table engine's text.
    void failed(const QString& message);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Add { Insert, Append };
    void addRow(Add how);
};

} // namespace korvex::checklists
