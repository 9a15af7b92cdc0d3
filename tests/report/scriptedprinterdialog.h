#pragma once

#include "report/printerdialog.h"

#include <QPrinter>
#include <functional>

namespace korvex::test {

// Printer dialog double: records each call and applies the choices a test gives it.
class ScriptedPrinterDialog : public report::PrinterDialog {
public:
    bool setup(QPrinter& printer, int lastPage, QWidget*) override {
        calls.append(lastPage);
        if (!accept)
            return false;
        if (choose)
            choose(printer);
        return true;
    }
    bool accept = true;
    std::function<void(QPrinter&)> choose;
    QList<int> calls; // lastPage of every call

    // Choices that send the print to a PDF file.
    static std::function<void(QPrinter&)> pdfFile(const QString& path, int from = 0, int to = 0) {
        return [path, from, to](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(path);
            if (from > 0) {
                p.setPrintRange(QPrinter::PageRange);
                p.setFromTo(from, to);
            }
        };
    }
};

} // namespace korvex::test
