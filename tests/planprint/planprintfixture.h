#pragma once

#include "planprint/worktable.h"
#include "schedulefixture.h"

#include <QLocale>

namespace korvex::test {

// Dates as yyyy-mm-dd, as on a machine set so.
class IsoDates {
public:
    IsoDates() : m_saved(QLocale()) { QLocale::setDefault(QLocale(QLocale::Swedish)); }
    ~IsoDates() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

// Schedule and ScheduleTemp in a fresh Databases folder, and a ScheduleM handle. The memory
// table lives as long as the test program, so each test starts as a fresh program run would:
// without ScheduleM.
class PlanPrintFixture : public ScheduleFixture {
protected:
    void SetUp() override {
        ScheduleFixture::SetUp();
        store::Table left;
        left.setDatabaseName(store::MemoryDatabase);
        left.setTableName(store::tables::ScheduleM);
        if (left.exists())
            left.deleteTable();
        store::createTableIfMissing(folder.path(), store::tables::ScheduleTemp,
                                    store::layouts::scheduleTemp());
    }

    void prepare() { planprint::prepareWorkTable(folder.path(), scheduleM); }

    // The dialog's OK for "All events": empty, then fill.
    int printAll(QDate from, QDate to) {
        planprint::ClearWorkTable(scheduleM);
        return planprint::fillAllEvents(table, scheduleM, from, to, clock);
    }

    // ScheduleM's rows in its own order, as "Event yyyy-MM-dd".
    QStringList workRows() {
        if (!scheduleM.isOpen())
            scheduleM.open();
        QStringList rows;
        for (scheduleM.first(); !scheduleM.eof(); scheduleM.next())
            rows << scheduleM.text(scheduling::fields::Event) + QLatin1Char(' ') +
                        scheduleM.text(scheduling::fields::StartDate);
        return rows;
    }

    store::Table scheduleM;
};

} // namespace korvex::test
