/*
 * Walks a table handle as a report's rows and puts the handle back afterwards. begin() records
 * where the handle stood, the walk moves the handle's own cursor, and end() returns it. A database
 * error in between reaches the report as a RowSourceError.
 */
#include "report/tablerows.h"

#include "store/table.h"

namespace korvex::report {

namespace {

class TableRows final : public RowSource {
public:
    explicit TableRows(store::Table& table) : m_table(table) {}

    void begin() override {
        m_count = 0;
        m_held = false;
        if (!m_table.isOpen())
            return;
        // Set before anything below can throw, so that end() enables the controls again even after
        // a failed begin().
        m_held = true;
        m_table.disableControls();
        guarded([this] {
            // The edit is finished before the bookmark is taken, so the bookmark names the row the
            // handle stands on afterwards.
            m_table.finishEdit();
            m_bookmark = m_table.bookmark();
            m_table.first();
            m_count = m_table.recordCount();
        });
    }

    bool atEnd() const override { return !m_held || m_table.eof(); }

    QVariant value(const QString& field) const override {
        QVariant v;
        guarded([&] { v = m_table.value(field); });
        return v;
    }

    void next() override {
        guarded([this] { m_table.next(); });
    }

    int count() const override { return m_count; }

    void end() override {
        if (!m_held)
            return;
        // Cleared first, so a second end() cannot enable the controls twice.
        m_held = false;
        try {
            if (m_table.isOpen() && m_table.bookmarkValid(m_bookmark))
                m_table.gotoBookmark(m_bookmark);
        } catch (const store::DbError&) {
            // the row went meanwhile; the cursor stays where the walk left it
        }
        m_table.enableControls();
    }

private:
    template <typename F> static void guarded(F&& f) {
        try {
            f();
        } catch (const store::DbError& e) {
            throw RowSourceError{e.message()};
        }
    }

    store::Table& m_table;
    qint64 m_bookmark = 0;
    int m_count = 0;
    bool m_held = false;
};

} // namespace

std::shared_ptr<RowSource> tableRows(store::Table& table) {
    return std::make_shared<TableRows>(table);
}

} // namespace korvex::report
