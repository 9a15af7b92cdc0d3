/*
 * Hands the printer setup to the platform layer and returns its answer.
 */
#include "report/printerdialog.h"

#include "platform/printsetup.h"

namespace korvex::report {

bool QtPrinterDialog::setup(QPrinter& printer, int lastPage, QWidget* parent) {
    return platform::execPrintSetup(printer, lastPage, parent);
}

} // namespace korvex::report
