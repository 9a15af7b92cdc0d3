/*
 * Gives store tests a folder with an empty Schedule table in it. SetUp creates the table before
 * each test body; the test then opens one or more handles with openSchedule and fills rows through
 * addOccurrence, which needs a handle that is already open.
 */
#pragma once

#include "store/catalogue.h"
#include "store/table.h"
#include "testfolder.h"

#include <QDate>
#include <gtest/gtest.h>

namespace korvex::test {

// A folder holding a Schedule table made from its layout.
class ScheduleFolder : public ::testing::Test {
protected:
    void SetUp() override {
        store::createTableIfMissing(folder.path(), store::tables::Schedule,
                                    store::layouts::schedule());
    }

    // Opens a handle on Schedule in the folder.
    void openSchedule(store::Table& t, const QString& index = store::tables::EventStart,
                      store::Table::OpenMode mode = store::Table::OpenMode::Shared) {
        t.setDatabaseName(folder.path());
        t.setTableName(store::tables::Schedule);
        t.setIndexName(index);
        t.setOpenMode(mode);
        t.open();
    }

    static void addOccurrence(store::Table& t, const QString& event, QDate start,
                              int duration = 1) {
        // The values belong to the row started here, and it is stored only by the post at the end.
        t.append();
        t.setValue(QStringLiteral("Event"), event);
        t.setValue(QStringLiteral("Start date"), start);
        t.setValue(QStringLiteral("Duration"), duration);
        t.setValue(QStringLiteral("Time type"), QStringLiteral("Week"));
        t.post();
    }

    // Outlives the handles local to a test body, since the fixture is destroyed after the body
    // returns.
    TestFolder folder;
};

} // namespace korvex::test
