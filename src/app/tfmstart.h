#pragma once

#include "checklists/checklistsession.h"
#include "platform/appvalues.h"
#include "platform/dialogs.h"
#include "platform/services.h"

#include <QMainWindow>
#include <functional>
#include <map>

class QAction;
class QLabel;
class QMenu;

namespace korvex::app {

// The main window: a backdrop with the brand and the menu that opens every other window. It is
// handed the services and the process-wide values that main() built, and hands both on to every
// window it opens.
class TfmStart : public QMainWindow {
    Q_OBJECT
public:
    // The windows of other subsystems that the menu opens; their items stay disabled until an
    // opener is plugged in.
    enum class Window { Scheduling, ChecklistEditor, ChecklistPrint, Inspections };
    // Creates the window with owner as its owner, shows it modally and releases it.
    using Opener = std::function<void(TfmStart& owner)>;

    TfmStart(const platform::Services& services, platform::AppValues& values,
             QWidget* parent = nullptr);

    void setOpener(Window window, Opener opener);
    const platform::Services& services() const { return m_services; }
    platform::AppValues& values() { return m_values; }
    // What the checklist windows keep for the program run; every editor opened gets it.
    checklists::ChecklistSession& checklistSession() { return m_checklistSession; }

    // The client height a window may have from the top of the screen down to the task bar with
    // this window's caption, menu bar and frame: main() makes it the process-wide value.
    int workAreaHeight() const;

    // The open dialog of the checklist print.
    platform::FileRequest OpenDialogUtlista;

    void FormCreate();
    void mnStangClick();
    void mnSchemalaggningClick();
    void mnInspectionsClick();
    void mnChecklistaSkapaClick();
    void mnChecklistaUtskriftClick();
    void mnForetagClick();
    void mnOmClick();
    void mnHjalptexterClick();
    void mnManualClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void placeLabels();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption,
                     void (TfmStart::*handler)());
    void open(Window window);

    platform::Services m_services;
    platform::AppValues& m_values;
    checklists::ChecklistSession m_checklistSession;
    QLabel* m_brand = nullptr;
    QLabel* m_program = nullptr;
    std::map<Window, Opener> m_openers;
    std::map<Window, QAction*> m_items;
};

} // namespace korvex::app
