#pragma once

#include <QFrame>

class QLabel;
class QMenu;
class QPushButton;

namespace korvex::store {
class Table;
}
namespace korvex::platform {
class Dialogs;
}
namespace korvex::dbwidgets {
class DbEdit;
}

namespace korvex::scheduling {

// The occurrence panel: data-aware fields on the current Schedule row, one below the other
// under their captions, and the buttons New, Save, Delete and Close. The window connects the
// buttons; the panel only builds and places its controls.
class GantdataPanel : public QFrame {
    Q_OBJECT
public:
    GantdataPanel(store::Table* schedule, platform::Dialogs& dialogs, QWidget* parent);

    dbwidgets::DbEdit* dbedHandelse;
    dbwidgets::DbEdit* dbedChecklista;
    dbwidgets::DbEdit* dbedStartdatum;
    dbwidgets::DbEdit* dbedVaraktighet;
    dbwidgets::DbEdit* dbedTidSort;
    dbwidgets::DbEdit* dbedAvslutat;
    QLabel* lbStar2;
    QPushButton* btnNy1;
    QPushButton* btnSpara;
    QPushButton* btnRadera1;
    QPushButton* btnStang1;

    // The fields a user types into, in tab order.
    QList<dbwidgets::DbEdit*> edits() const;
};

} // namespace korvex::scheduling
