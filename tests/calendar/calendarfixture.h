#pragma once

#include "calendar/calendarexport.h"
#include "fixedclock.h"
#include "icsfile.h"
#include "schedulerows.h"
#include "testfolder.h"

#include <gtest/gtest.h>

namespace korvex::test {

// A fresh application folder, today 2025-05-14, and the calendar written to a file in it.
class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override { app = makeApplicationFolder(root.mkdir(QStringLiteral("App"))); }

    calendar::ExportRequest request(const calendar::OccurrenceFilter& filter = {}) const {
        return {app, filter, output(), -1};
    }
    QString output() const { return root.file(QStringLiteral("plan.ics")); }
    // Writes the calendar and reads it back.
    IcsFile write(const calendar::OccurrenceFilter& filter = {}) {
        calendar::exportCalendar(request(filter), clock);
        return readIcsFile(output());
    }

    TestFolder root;
    QString app;
    FixedClock clock{QDate(2025, 5, 14)};
};

} // namespace korvex::test
