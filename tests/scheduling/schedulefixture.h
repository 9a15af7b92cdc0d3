/*
 * Gives the scheduling tests a Schedule table on disk, a helper to add rows and a clock fixed at
 * 15 March 2006. Each test gets its own fixture object, so rows never carry over. Expected states
 * and dates in the derived tests rely on that clock.
 */
#pragma once

#include "fixedclock.h"
#include "scheduling/schedulefields.h"
#include "scheduling/scheduletable.h"
#include "store/catalogue.h"
#include "store/table.h"
#include "testfolder.h"

#include <gtest/gtest.h>

namespace korvex::test {

// A real Schedule table in a fresh folder, open shared on its EventStart index.
class ScheduleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The table file has to exist before openSchedule can open it.
        store::createTableIfMissing(folder.path(), store::tables::Schedule,
                                    store::layouts::schedule());
        scheduling::openSchedule(table, folder.path());
    }

    // Appends one stored row; a null finished date leaves Finished empty.
    void addRow(const QString& event, QDate start, int duration = 1,
                const QString& timeType = QStringLiteral("Day"), QDate finished = {}) {
        namespace f = scheduling::fields;
        table.append();
        table.setValue(f::StartDate, start);
        table.setValue(f::Event, event);
        table.setValue(f::Duration, duration);
        table.setValue(f::TimeType, timeType);
        if (finished.isValid())
            table.setValue(f::Finished, finished);
        table.post();
    }

    // Follows whichever index is set and leaves the table past its last row, so a caller needing a
    // current row must move to one again.
    QStringList eventsInOrder() {
        QStringList events;
        for (table.first(); !table.eof(); table.next())
            events.append(table.text(scheduling::fields::Event));
        return events;
    }

    // Declared before the table so that it is destroyed after it: the table closes while its
    // folder still exists.
    TestFolder folder;
    store::Table table;
    FixedClock clock{QDate(2006, 3, 15)};
};

} // namespace korvex::test
