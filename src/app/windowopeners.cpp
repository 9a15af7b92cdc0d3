/*
 * Gives the main window one function for each value of TfmStart::Window. Each function takes the
 * window it works for as its owner argument and passes on that window's services and values. Three
 * of them build their window as a local and run exec(), so it is destroyed when the modal loop
 * ends; the checklist print is a single call instead.
 */
#include "app/windowopeners.h"

#include "app/tfmstart.h"
#include "checklists/checklistprint.h"
#include "checklists/tfmlista.h"
#include "inspections/tfminspections.h"
#include "planprint/printcommand.h"
#include "platform/usersettings.h"
#include "scheduling/tfmschemal.h"

namespace korvex::app {

// Each window gets its owner's services and process-wide values.
void installWindowOpeners(TfmStart& main) {
    main.setOpener(TfmStart::Window::Scheduling, [](TfmStart& owner) {
        scheduling::TfmSchemal window(owner.services(), owner.values(), &owner);
        window.setPrintOpener([&owner](QWidget& schedule) {
            planprint::runPrintCommand(owner.services(), owner.values(), &schedule);
        });
        window.exec();
    });
    main.setOpener(TfmStart::Window::Inspections, [](TfmStart& owner) {
        inspections::TfmInspections window(owner.services(), owner.values(),
                                           platform::userSettingsPath(), &owner);
        // When isReady() is false the window is destroyed again without running its modal loop.
        if (window.isReady())
            window.exec();
    });
    main.setOpener(TfmStart::Window::ChecklistEditor, [](TfmStart& owner) {
        checklists::TfmLista window(owner.services(), owner.values(), owner.checklistSession(),
                                    &owner);
        window.exec();
    });
    main.setOpener(TfmStart::Window::ChecklistPrint, [](TfmStart& owner) {
        checklists::printChecklist(owner.services(), owner.values(), owner.OpenDialogUtlista,
                                   &owner);
    });
}

} // namespace korvex::app
