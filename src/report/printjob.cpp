#include "report/printjob.h"

#include "report/generator.h"
#include "report/pagepainter.h"

#include <QDialog>
#include <QEventLoop>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <climits>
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
    bar = new QProgressBar(window.get());
    bar->setObjectName(QStringLiteral("ProgressBar"));
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setMinimumWidth(260);
    layout->addWidget(bar);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), window.get());
    cancel->setObjectName(QStringLiteral("CancelButton"));
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    QObject::connect(cancel, &QPushButton::clicked, window.get(), &QDialog::reject);
    return window;
}

} // namespace

PrintJob::PrintJob(Report& report, QPrinter& printer, QWidget* parent)
    : m_report(report), m_printer(printer), m_parent(parent) {}

PrintJob::Result PrintJob::run(bool showProgress) {
    m_printed = 0;
    m_error.clear();
    m_printer.setFullPage(true);
    DevicePrinter out(m_printer);
    if (!out.begin()) {
        m_error =
            m_printer.outputFileName().isEmpty()
                ? QStringLiteral("The printer \"%1\" cannot be used.").arg(m_printer.printerName())
                : QStringLiteral("Cannot write the file \"%1\".").arg(m_printer.outputFileName());
        return Result::Failed;
    }
    int from = 1;
    int to = INT_MAX;
    if (m_printer.printRange() == QPrinter::PageRange && m_printer.fromPage() > 0) {
        from = m_printer.fromPage();
        to = m_printer.toPage() > 0 ? m_printer.toPage() : INT_MAX;
    }
    // As Qt's own documents print: the device makes the copies when it can, else we do.
    const int copies = m_printer.supportsMultipleCopies() ? 1 : std::max(1, m_printer.copyCount());
    const bool collate = m_printer.collateCopies();

    ReportGenerator gen(m_report);
    QEventLoop loop;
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
    connect(&gen, &ReportGenerator::pageAvailable, this, [&](int number) {
        if (number < from || number > to)
            return;
        for (int c = 0; c < (collate ? 1 : copies); ++c)
            out.add(gen.pages().at(number - 1));
        if (number == to) {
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
        m_printer.abort();
        out.end();
        return Result::Cancelled;
    }
    if (collate)
        for (int c = 1; c < copies; ++c)
            for (const Page& page : gen.pages())
                if (page.number >= from && page.number <= to)
                    out.add(page);
    m_printed = out.printed();
    out.end();
    if (!gen.error().isEmpty()) {
        m_error = gen.error();
        return Result::Failed;
    }
    return Result::Printed;
}

} // namespace korvex::report
