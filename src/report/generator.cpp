#include "report/generator.h"

#include "store/table.h"

#include <QElapsedTimer>

namespace korvex::report {

ReportGenerator::ReportGenerator(Report& report, QObject* parent)
    : QObject(parent), m_report(report) {}

ReportGenerator::~ReportGenerator() {
    stop();
}

bool ReportGenerator::rowsLeft() const {
    return m_holdsTable && !m_report.table->eof();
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
    if (m_report.beforeGenerate)
        m_report.beforeGenerate(m_report);
    m_builder = std::make_unique<PageBuilder>(m_report);
    m_running = true;
    store::Table* table = m_report.table;
    try {
        if (table && table->isOpen()) {
            m_holdsTable = true;
            table->disableControls();
            // A pending change is stored first (an unchanged new row dropped), as any move does.
            table->finishEdit();
            m_bookmark = table->bookmark();
            table->first();
            m_total = table->recordCount();
        }
    } catch (const store::DbError& e) {
        m_error = e.message();
        stop();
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

// Gives the table back as it was found: controls enabled, the current row restored.
void ReportGenerator::stop() {
    if (!m_holdsTable)
        return;
    m_holdsTable = false;
    store::Table* table = m_report.table;
    try {
        if (table->isOpen() && table->bookmarkValid(m_bookmark))
            table->gotoBookmark(m_bookmark);
    } catch (const store::DbError&) {
        // the row went meanwhile; the cursor stays where the walk left it
    }
    table->enableControls();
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
        store::Table* table = m_report.table;
        while (rowsLeft()) {
            m_builder->addRow(*table);
            ++m_done;
            table->next();
            if (m_sliceMs >= 0 && timer.elapsed() >= m_sliceMs)
                break;
        }
    } catch (const store::DbError& e) {
        m_error = e.message();
        stop();
    }
    if (rowsLeft()) {
        collect();
        if (generation != m_generation)
            return; // cancelled by a receiver
        const int percent = m_total > 0 ? int(qint64(m_done) * 100 / m_total) : 0;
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
    m_running = false;
    m_finished = true;
    emit progress(100);
    emit finished();
}

} // namespace korvex::report
