/*
 * Runs Qt's printer dialog on the caller's printer as a plain settings dialog and tells whether it
 * was accepted.
 */
#include "platform/printsetup.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace korvex::platform {

bool execPrintSetup(QPrinter& printer, int lastPage, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintSetupDialog"));
    dialog.setWindowTitle(QStringLiteral("Print setup"));
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile |
                                                       QAbstractPrintDialog::PrintCollateCopies |
                                                       QAbstractPrintDialog::PrintShowPageSize;
    if (lastPage > 0) {
        options |= QAbstractPrintDialog::PrintPageRange;
        dialog.setMinMax(1, lastPage);
    }
    // Replaces the whole option set, so a choice not gathered above, such as printing a selection,
    // is not offered.
    dialog.setOptions(options);
    // A dialog without a Qt button box, such as a platform's own, leaves this loop nothing to do.
    for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace korvex::platform
