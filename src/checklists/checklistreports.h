#pragma once

#include "report/reportdefs.h"
#include "report/reportheader.h"
#include "store/table.h"

#include <memory>

namespace korvex::checklists {

// Why a checklist report cannot be previewed. NoOpenList is shown as a plain message, the
// others in an error box.
struct PrintError {
    enum class Kind { None, NoOpenList, Logo, List };
    Kind kind = Kind::None;
    QString message;
};

// The test print qrTestlista of the editor's open list dbLista, in the handle's current order
// (the editor keeps it in Key order), saved or not, under "Test print:". The logo is read
// again for every print. Null, with error set, when there is no open list or no logo.
std::unique_ptr<report::Report>
testListReport(store::Table& dbLista, const report::HeaderInputs& header, PrintError& error);

// The checklist print qrListUt of a list file, over its own read-only, shared handle on the
// index named after the list, so rows come in Key order. The handle closes with the object.
struct ChecklistPrint {
    store::Table dbListut;
    report::Report qrListUt;
};

// Reads the logo, then opens the list. Null, with error set (the logo's message, or the table
// engine's), when either fails; nothing is left open then.
std::unique_ptr<ChecklistPrint>
checklistPrint(const QString& listFile, const report::HeaderInputs& header, PrintError& error);

} // namespace korvex::checklists
