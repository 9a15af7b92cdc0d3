#pragma once

#include "report/pagebuilder.h"
#include "report/pages.h"
#include "report/reportdefs.h"

#include <QObject>
#include <memory>

namespace korvex::report {

// Generates a report's pages from its rows on the UI thread, a slice of rows per turn of the
// event loop, so pages appear while they are made and windows stay responsive. The rows are held
// from start() until the last is laid out, the run is cancelled or the generator goes.
class ReportGenerator : public QObject {
    Q_OBJECT
public:
    explicit ReportGenerator(const Report& report, Parameters parameters = {},
                             QObject* parent = nullptr);
    ~ReportGenerator() override;

    // Starts anew; the rest follows in slices.
    void start();
    // Generates the whole report now (start() first when not running).
    void runToEnd();
    void cancel(); // stops where it is; the pages made so far stay
    bool isRunning() const { return m_running; }
    bool isFinished() const { return m_finished; }
    // The rows failed while being read: the source's text. The pages made so far stay.
    QString error() const { return m_error; }

    const QList<Page>& pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }

    // Work per turn of the event loop, in milliseconds.
    void setSliceMs(int ms) { m_sliceMs = ms; }

signals:
    void progress(int percent);     // 0 at the start, 100 at the end
    void pageAvailable(int number); // a page is finished; number from 1
    void finished();                // also after a failure; not after cancel()

private:
    void step(quint64 generation);
    bool rowsLeft() const;
    void collect();
    void stop();

    const Report& m_report;
    const Parameters m_parameters;
    std::unique_ptr<PageBuilder> m_builder;
    QList<Page> m_pages;
    QString m_error;
    quint64 m_generation = 0;
    int m_total = 0;
    int m_done = 0;
    int m_lastPercent = -1;
    int m_sliceMs = 30;
    bool m_running = false;
    bool m_finished = false;
    bool m_holdsRows = false;
};

} // namespace korvex::report
