#pragma once

class QPrinter;
class QWidget;

namespace korvex::report {

// The printer settings dialog behind a seam, so tests can choose a PDF file without a modal
// dialog. The real one is Qt's printer dialog, its button reading "OK".
class PrinterDialog {
public:
    virtual ~PrinterDialog() = default;
    // Shows the settings of printer: printer, copies, collation, page range (offered only when
    // lastPage, the number of pages of a finished generation, is known, i.e. above 0),
    // orientation, paper, duplex, colour. True on OK, and the choices are then the printer's;
    // on Cancel the printer is left as it was.
    virtual bool setup(QPrinter& printer, int lastPage, QWidget* parent) = 0;
};

class QtPrinterDialog : public PrinterDialog {
public:
    bool setup(QPrinter& printer, int lastPage, QWidget* parent) override;
};

} // namespace korvex::report
