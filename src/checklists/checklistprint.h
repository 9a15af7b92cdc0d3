#pragma once

#include "checklists/checklistreports.h"
#include "platform/appvalues.h"
#include "platform/dialogs.h"
#include "platform/services.h"

class QWidget;

namespace korvex::checklists {

// The common report header's inputs of this program run: company name, Databases folder, today.
report::HeaderInputs headerInputs(const platform::Services& services,
                                  const platform::AppValues& values);

// Why a report could not be shown: "No open list" as a plain message, the rest in the error box.
void showPrintError(const PrintError& error, platform::Dialogs& dialogs);

// Shows report in the preview, maximized, and returns when the user has closed it; printing
// shows its progress window when printProgress is set. A list that failed while its pages were
// made is reported in the error box afterwards.
void previewChecklistReport(const report::Report& report, bool printProgress,
                            const platform::Services& services, QWidget* owner);

// Checklists > Print: picks a list file with dialog (the main window's, which starts in the
// standard lists folder), opens it read-only and shared, and previews the checklist print. The
// dialog keeps the chosen file name after a failure, for the next time, and forgets it after a
// print. Everything the print opened is let go whatever happens.
void printChecklist(const platform::Services& services, const platform::AppValues& values,
                    platform::FileRequest& dialog, QWidget* owner);

} // namespace korvex::checklists
