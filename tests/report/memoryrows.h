#pragma once

#include "report/rowsource.h"

#include <QList>
#include <QThread>
#include <QVariantHash>
#include <memory>

namespace korvex::test {

// Rows held in memory, for the engine's tests. Counts how often it was taken and let go, and
// fails (as a store would) when asked to move past failAt rows.
class MemoryRows : public report::RowSource {
public:
    explicit MemoryRows(QList<QVariantHash> rows) : m_rows(std::move(rows)) {}

    void begin() override {
        ++begun;
        m_at = 0;
    }
    bool atEnd() const override { return m_at >= m_rows.size(); }
    QVariant value(const QString& field) const override { return m_rows.at(m_at).value(field); }
    void next() override {
        if (++m_at == failAt)
            throw report::RowSourceError{QStringLiteral("The rows went away.")};
    }
    int count() const override { return int(m_rows.size()); }
    void end() override { ++ended; }

    int begun = 0;
    int ended = 0;
    int failAt = -1;

private:
    QList<QVariantHash> m_rows;
    int m_at = 0;
};

} // namespace korvex::test

namespace korvex::test {

// Another source's rows, counting how often a report took them: once per run of a report.
class CountedRows : public report::RowSource {
public:
    explicit CountedRows(std::shared_ptr<report::RowSource> rows) : m_rows(std::move(rows)) {}

    void begin() override {
        ++begun;
        m_rows->begin();
    }
    bool atEnd() const override { return m_rows->atEnd(); }
    QVariant value(const QString& field) const override { return m_rows->value(field); }
    void next() override { m_rows->next(); }
    int count() const override { return m_rows->count(); }
    void end() override { m_rows->end(); }

    int begun = 0;

private:
    std::shared_ptr<report::RowSource> m_rows;
};

} // namespace korvex::test

namespace korvex::test {

// Another source's rows, each step taking a millisecond or more, as from a slow disk: a report
// over them takes several turns of the event loop however fast the machine is.
class SlowRows : public CountedRows {
public:
    using CountedRows::CountedRows;
    void next() override {
        QThread::msleep(1);
        CountedRows::next();
    }
};

} // namespace korvex::test
