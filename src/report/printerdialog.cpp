#include "report/printerdialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace korvex::report {

bool QtPrinterDialog::setup(QPrinter& printer, int lastPage, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile |
                                                       QAbstractPrintDialog::PrintCollateCopies |
                                                       QAbstractPrintDialog::PrintShowPageSize;
    if (lastPage > 0) {
        options |= QAbstractPrintDialog::PrintPageRange;
        dialog.setMinMax(1, lastPage);
    }
    dialog.setOptions(options);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace korvex::report
