#pragma once

#include "checklists/checklistsession.h"
#include "checklists/listeditor.h"
#include "platform/appvalues.h"
#include "platform/services.h"

#include <QDialog>
#include <QElapsedTimer>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressDialog;
class QToolButton;

namespace korvex::store {
class Table;
}
namespace korvex::dbwidgets {
class DataSource;
}

namespace korvex::checklists {

class ListGrid;
class TfmExempellista;

// The checklist editor: the list under construction in a grid, with the buttons that move its
// rows, the navigator and the menu. Every command forwards to the editor logic (ListEditor)
// and shows the list's name afterwards. The source list window is made hidden with it and is
// shown, without blocking this window, by Lists > Open source.
class TfmLista : public QDialog {
    Q_OBJECT
public:
    // session: what the checklist windows keep for the program run (the main window's).
    TfmLista(const platform::Services& services, const platform::AppValues& values,
             ChecklistSession& session, QWidget* owner);
    ~TfmLista() override;

    static constexpr int HelpContext = 6;

    store::Table& list() const { return *dbLista; }
    ListEditor& editor() const { return *m_editor; }
    TfmExempellista* sourceWindow() const { return fmExempellista; }

    void mnAterClick();
    void mnNyListaClick();
    void mnBefintligListaClick();
    void mnSparaListaClick();
    void mnSparaListaSomClick();
    void mnSkrivUtTestClick();
    void mnRaderaClick();
    void mnOppnaExempelClick();
    void mnHjalpClick();
    void DBNavigator1Click(ListEditor::NavigatorButton button);
    void ButtonUpClick();
    void ButtonDownClick();
    // Whether the window may close; what was typed is stored first.
    bool FormClose();

public slots:
    // Every way of closing (Exit, the close box) ends here and closes only when FormClose allows.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void buildMenu();
    void buildClient();
    QWidget* buildNavigator();
    // Runs a command on the list once an open cell editor has handed its text to the row,
    // then shows the list's name.
    template <typename Command> void command(Command&& run);
    // Save as's copy: once it has taken half a second, a window shows how far it is.
    void showCopying(int done, int total);

    platform::Services m_services;
    const platform::AppValues m_values;
    store::Table* dbLista = nullptr;
    dbwidgets::DataSource* dsLista = nullptr;
    ListEditor* m_editor = nullptr;
    QElapsedTimer m_copyClock;
    QProgressDialog* m_copyProgress = nullptr; // while a long copy runs
    TfmExempellista* fmExempellista = nullptr;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* Lista1 = nullptr;
    QAction* mnOppnaExempel = nullptr;
    QLabel* Panel2 = nullptr;
    QLabel* lbListname = nullptr;
    QWidget* ButtonPanel = nullptr;
    QToolButton* ButtonUp = nullptr;
    QToolButton* ButtonDown = nullptr;
    ListGrid* gdLista = nullptr;
    QWidget* DBNavigator1 = nullptr;
};

} // namespace korvex::checklists
