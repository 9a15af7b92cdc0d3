/*
 * Runs a PageBuilder over a report's rows in timed slices, each queued as a separate turn of the
 * event loop. A run has a generation number, which start() and cancel() raise; a queued step()
 * carrying an older one does nothing. Receivers of the signals may cancel, so step() compares the
 * number again after handing out pages. Whether a run ends, fails or is cancelled, stop() gives
 * the rows back once.
 */
#include "report/generator.h"

#include <QElapsedTimer>

namespace korvex::report {

ReportGenerator::ReportGenerator(const Report& report, Parameters parameters, QObject* parent)
    : QObject(parent), m_report(report), m_parameters(std::move(parameters)) {}

ReportGenerator::~ReportGenerator() {
    stop();
}

bool ReportGenerator::rowsLeft() const {
    return m_holdsRows && !m_report.rows->atEnd();
}

void ReportGenerator::start() {
    cancel();
    ++m_generation;
    m_pages.clear();
    m_error.clear();
    m_finished = false;
    m_done = 0;
    m_total = 0;
    m_lastPercent = -1;
    m_builder = std::make_unique<PageBuilder>(m_report, m_parameters);
    m_running = true;
    try {
        if (m_report.rows) {
            // Set before begin(), so that the rows are given back even when begin() throws.
            m_holdsRows = true;
            m_report.rows->begin();
            m_total = m_report.rows->count();
        }
    } catch (const RowSourceError& e) {
        m_error = e.message;
        stop();
        // A failed start still yields what needs no rows, such as the title and the column header.
        m_builder->begin();
        m_builder->finish();
        collect();
        m_running = false;
        m_finished = true;
        emit progress(100);
        emit finished();
        return;
    }
    m_builder->begin();
    emit progress(0);
    QMetaObject::invokeMethod(
        this, [this, g = m_generation] { step(g); }, Qt::QueuedConnection);
}

void ReportGenerator::runToEnd() {
    if (!m_running)
        start();
    const int slice = m_sliceMs;
    // A negative limit disables the break in step(), so one call handles all remaining rows. The
    // step already queued later finds the run ended.
    m_sliceMs = -1;
    step(m_generation);
    m_sliceMs = slice;
}

void ReportGenerator::cancel() {
    if (!m_running)
        return;
    m_running = false;
    ++m_generation;
    stop();
}

// Gives the rows back as they were found.
void ReportGenerator::stop() {
    if (!m_holdsRows)
        return;
    m_holdsRows = false;
    m_report.rows->end();
}

void ReportGenerator::collect() {
    const QList<Page> done = m_builder->takePages();
    for (const Page& page : done) {
        m_pages.append(page);
        emit pageAvailable(page.number);
    }
}

void ReportGenerator::step(quint64 generation) {
    if (generation != m_generation || !m_running)
        return;
    QElapsedTimer timer;
    timer.start();
    try {
        while (rowsLeft()) {
            m_builder->addRow(*m_report.rows);
            ++m_done;
            m_report.rows->next();
            // Checked after a row, so even a limit of 0 advances by one row per turn.
            if (m_sliceMs >= 0 && timer.elapsed() >= m_sliceMs)
                break;
        }
    } catch (const RowSourceError& e) {
        m_error = e.message;
        // With the rows given back, rowsLeft() is false and the pages are closed as after the last
        // row.
        stop();
    }
    if (rowsLeft()) {
        collect();
        if (generation != m_generation)
            return; // cancelled by a receiver
        const int percent = m_total > 0 ? int(qint64(m_done) * 100 / m_total) : 0;
        // 150 of 400 rows give 37. The value 100 is kept for the real end, even if count() was too
        // low.
        if (percent != m_lastPercent && percent < 100) {
            m_lastPercent = percent;
            emit progress(percent);
        }
        if (generation != m_generation)
            return;
        QMetaObject::invokeMethod(
            this, [this, generation] { step(generation); }, Qt::QueuedConnection);
        return;
    }
    stop();
    m_builder->finish();
    collect();
    if (generation != m_generation)
        return;
    // Settled before the signals, so receivers already see the run as finished.
    m_running = false;
    m_finished = true;
    emit progress(100);
    emit finished();
}

} // namespace korvex::report
