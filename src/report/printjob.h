#pragma once

#include "report/reportdefs.h"

#include <QObject>
#include <QString>

class QPrinter;
class QWidget;

namespace korvex::report {

// Generates a report again straight to a printer (or a PDF file), with the printer's page
// range, copies and collation, while an optional "Printing progress" window with "Cancel"
// shows how far it is. Runs the event loop until done; the window stays responsive. A file is
// replaced only by a complete print: cancelled or failed, it leaves the file as it was.
class PrintJob : public QObject {
    Q_OBJECT
public:
    enum class Result { Printed, Cancelled, Failed };

    PrintJob(const Report& report, const Parameters& parameters, QPrinter& printer,
             QWidget* parent);
    // showProgress: the progress window; its object is named "PrintProgress".
    Result run(bool showProgress);
    // Pages painted; after a cancelled print to a printer, the pages the printer was sent.
    int printedPages() const { return m_printed; }
    bool toFile() const { return m_toFile; } // the last run went to a file
    QString error() const { return m_error; }
    // What the user is told when a print to a printer was cancelled.
    static QString cancelledText(int sentPages);

signals:
    void progressWindowShown(QWidget* window); // for tests: the window while it is up

private:
    const Report& m_report;
    const Parameters& m_parameters;
    QPrinter& m_printer;
    QWidget* m_parent;
    int m_printed = 0;
    bool m_toFile = false;
    QString m_error;
};

} // namespace korvex::report
