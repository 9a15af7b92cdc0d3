/*
 * Takes a checklist from file choice to print preview. The user picks a list, a print is built
 * from it with the header values, and its report is previewed; cancelling ends quietly, and
 * failures are shown in dialogs rather than returned to the caller.
 */
#include "checklists/checklistprint.h"

#include "platform/clock.h"
#include "report/tqrstandardpreview.h"

namespace korvex::checklists {

report::HeaderInputs headerInputs(const platform::Services& services,
                                  const platform::AppValues& values) {
    return {values.company.name, values.folders.databases, services.clock.today()};
}

void showPrintError(const PrintError& error, platform::Dialogs& dialogs) {
    // Having no open list is shown as a plain message, other failures as errors, and None shows
    // nothing.
    if (error.kind == PrintError::Kind::NoOpenList)
        dialogs.message(error.message);
    else if (error.kind != PrintError::Kind::None)
        dialogs.error(error.message);
}

void previewChecklistReport(const report::Report& report, bool printProgress,
                            const platform::Services& services, QWidget* owner) {
    report::PreviewOptions options;
    options.printProgress = printProgress;
    const QString failed =
        report::previewReport(report, options, &services.dialogs, services.screen, owner);
    if (!failed.isEmpty())
        services.dialogs.error(failed);
}

void printChecklist(const platform::Services& services, const platform::AppValues& values,
                    platform::FileRequest& dialog, QWidget* owner) {
    dialog.folder = values.folders.standardLists;
    const QString picked = services.dialogs.openFile(dialog);
    if (picked.isEmpty())
        return;
    // The name stays in the caller's request if building the print fails; it is cleared only after
    // the preview call returns.
    dialog.fileName = picked;
    PrintError error;
    const std::unique_ptr<ChecklistPrint> print =
        checklistPrint(picked, headerInputs(services, values), error);
    if (!print) {
        showPrintError(error, services.dialogs);
        return;
    }
    // The report is reached through print, which must stay alive until the preview returns.
    previewChecklistReport(print->qrListUt, /*printProgress=*/true, services, owner);
    dialog.fileName.clear();
}

} // namespace korvex::checklists
