/*
 * Generates a report and prints it in the same run, waiting in a local event loop. Pages are
 * painted as the generator announces them, as many times as the print order asks, and copies that
 * must wait for the last page follow after the loop. The print target is prepared before the
 * device is opened; it is committed once the device has ended, or discarded after a cancel or a
 * generation error.
 */
#include "report/printjob.h"

#include "report/generator.h"
#include "report/pagepainter.h"
#include "report/printorder.h"

#include "platform/printtarget.h"

#include <QDialog>
#include <QEventLoop>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace korvex::report {

namespace {

// The small window that shows how far printing is and lets the user stop it.
std::unique_ptr<QDialog> progressWindow(QWidget* parent, QProgressBar*& bar) {
    auto window = std::make_unique<QDialog>(parent);
    window->setObjectName(QStringLiteral("PrintProgress"));
    window->setWindowTitle(QStringLiteral("Printing progress"));
    window->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(window.get());
    // The window owns the bar, so the pointer handed back is valid only as long as the window
    // lives.
    bar = new QProgressBar(window.get());
    bar->setObjectName(QStringLiteral("ProgressBar"));
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setMinimumWidth(260);
    layout->addWidget(bar);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), window.get());
    cancel->setObjectName(QStringLiteral("CancelButton"));
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    // Escape and the window's close button also end in reject(), so the rejected signal covers
    // every way to cancel.
    QObject::connect(cancel, &QPushButton::clicked, window.get(), &QDialog::reject);
    return window;
}

// Unless a page range was chosen, the request keeps its own default page limits.
PrintRequest requestOf(const QPrinter& printer) {
    PrintRequest request;
    if (printer.printRange() == QPrinter::PageRange) {
        request.fromPage = printer.fromPage();
        request.toPage = printer.toPage();
    }
    request.copies = printer.copyCount();
    request.collate = printer.collateCopies();
    request.deviceCopies = printer.supportsMultipleCopies();
    return request;
}

} // namespace

PrintJob::PrintJob(const Report& report, const Parameters& parameters, QPrinter& printer,
                   QWidget* parent)
    : m_report(report), m_parameters(parameters), m_printer(printer), m_parent(parent) {}

PrintJob::Result PrintJob::run(bool showProgress) {
    m_printed = 0;
    m_error.clear();
    // Puts the origin at the paper's corner instead of the printable area's, which is where page
    // items are measured from.
    m_printer.setFullPage(true);
    // Declared before the device, so the device has ended the print when the target goes.
    platform::PrintTarget target(m_printer);
    m_toFile = !m_printer.outputFileName().isEmpty();
    if (!target.prepare()) {
        m_error = target.error();
        return Result::Failed;
    }
    DevicePrinter out(m_printer);
    if (!out.begin()) {
        target.beginFailed();
        m_error = target.error();
        return Result::Failed;
    }
    const PrintOrder order(requestOf(m_printer));

    ReportGenerator gen(m_report, m_parameters);
    QEventLoop loop;
    // Quitting a loop that is not running yet has no effect. If generation ends before exec(),
    // this flag keeps run() from waiting for a signal that has already passed.
    bool done = false;
    bool cancelled = false;
    auto quit = [&] {
        done = true;
        loop.quit();
    };
    QProgressBar* bar = nullptr;
    std::unique_ptr<QDialog> window;
    if (showProgress) {
        window = progressWindow(m_parent, bar);
        connect(window.get(), &QDialog::rejected, this, [&] {
            cancelled = true;
            gen.cancel();
            quit();
        });
        connect(&gen, &ReportGenerator::progress, bar, &QProgressBar::setValue);
    }
    // Page numbers count from 1 and the list from 0. A count of 0 copies paints nothing.
    connect(&gen, &ReportGenerator::pageAvailable, this, [&](int number) {
        for (int c = order.copiesAsMade(number); c > 0; --c)
            out.add(gen.pages().at(number - 1));
        // No later page is needed, so generation stops here. cancelled stays false, and the run
        // goes on to its normal ending.
        if (order.isLast(number)) {
            gen.cancel();
            quit();
        }
    });
    connect(&gen, &ReportGenerator::finished, this, quit);
    gen.start();
    if (window) {
        window->show();
        emit progressWindowShown(window.get());
    }
    if (!done)
        loop.exec();
    window.reset();
    if (cancelled) {
        // Counts painted pages, copies included. abort() has to come before out.end(), which would
        // complete the job.
        m_printed = out.printed();
        // A printer that can take its job back has been sent nothing.
        if (!m_toFile && m_printer.abort())
            m_printed = 0;
        out.end();
        target.discard();
        return Result::Cancelled;
    }
    // These copies are painted from the pages the generator still holds, so gen must outlive the
    // loop.
    for (const int number : order.afterLast(int(gen.pages().size())))
        out.add(gen.pages().at(number - 1));
    m_printed = out.printed();
    out.end();
    if (!gen.error().isEmpty()) {
        target.discard(); // a file without the rest of its pages is not kept
        m_error = gen.error();
        return Result::Failed;
    }
    // Comes after out.end(), when the device has finished its output.
    if (!target.commit()) {
        m_error = target.error();
        return Result::Failed;
    }
    return Result::Printed;
}

// Words the count for 0, 1 and more pages; 3 gives "3 pages were sent to the printer." on the
// second line.
QString PrintJob::cancelledText(int sentPages) {
    const QString sent = sentPages == 0 ? QStringLiteral("No page was sent to the printer.")
                         : sentPages == 1
                             ? QStringLiteral("1 page was sent to the printer.")
                             : QStringLiteral("%1 pages were sent to the printer.").arg(sentPages);
    return QStringLiteral("Printing was cancelled.\n") + sent;
}

} // namespace korvex::report
