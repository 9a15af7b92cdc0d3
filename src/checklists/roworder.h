#pragma once

#include <QObject>

namespace korvex::store {
class Table;
}

namespace korvex::checklists {

struct ChecklistSession;

// Keeps the rows of the open checklist in Key order. Connected to the list handle's row events,
// it numbers every row added to the list, whoever adds it (navigator, grid, source list copy):
// the new row goes in front of the current one and the rows from there on move down one place.
// Move up and Move down swap the current row's Key with its neighbour's, skipping gaps.
//
// The Keys of one numbering or one swap change in one transaction: a failure leaves the list
// as it was, and the store's DbError goes on to whoever added the row or pressed the button.
class RowOrder : public QObject {
    Q_OBJECT
public:
    RowOrder(store::Table& list, ChecklistSession& session, QObject* parent = nullptr);

    // Remembers the insert position: the current row's Key, 1 in an empty list.
    void beforeInsert();
    // Stores the new row at once and renumbers: the only row of a list gets Key 1 and is left
    // open for editing; any other takes the insert position, and is not left open.
    void newRecord();

    // Swap with the row above (below); false when nothing moved: no open list, or no row
    // with a lower (higher) Key. Rows that share the current Key are never swapped with, so
    // the search ends on lists made elsewhere with equal Keys.
    bool moveUp();
    bool moveDown();

private:
    bool move(int direction);

    store::Table& m_list;
    ChecklistSession& m_session;
    qint64 m_insertAt = 0; // the row the cursor stood on when the new row began
};

} // namespace korvex::checklists
