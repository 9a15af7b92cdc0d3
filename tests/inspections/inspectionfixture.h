/*
 * Gives a test a folder of its own with an open schedule table and a checklist, and takes it in
 * two steps from a schedule row to a begun inspection record. The row number that addOccurrence
 * returns ties the helpers together: begun and finishedOf both take it. The schedule table and the
 * book work on the same databases folder through separate objects, so finishedOf refreshes before
 * it reads what the book wrote. A derived SetUp has to call this one before it uses any helper.
 */
#pragma once

#include "fixedclock.h"
#include "inspections/records.h"
#include "scheduling/schedulefields.h"
#include "scheduling/scheduletable.h"
#include "store/catalogue.h"
#include "store/table.h"
#include "testfolder.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace korvex::test {

// An application folder's Databases with a real Schedule and Lists/Standardlists with a
// checklist "Doors" of three items, the day fixed at 2027-03-05.
class InspectionFixture : public ::testing::Test {
protected:
    // The order counts: the paths are set first, the table exists before it is opened, and
    // writeList needs lists.
    void SetUp() override {
        databases = folder.mkdir(QStringLiteral("Databases"));
        lists = folder.mkdir(QStringLiteral("Lists/Standardlists"));
        store::createTableIfMissing(databases, store::tables::Schedule, store::layouts::schedule());
        scheduling::openSchedule(schedule, databases);
        writeList(QStringLiteral("Doors"), {{"Door 1", "Closes by itself"},
                                            {"Door 2", "Seal whole"},
                                            {"Door 3", "Sign in place"}});
    }

    // A checklist file with these (Object, Check) items, Keys 10, 20, ...
    void writeList(const QString& name, const QList<QPair<QString, QString>>& items) {
        const QString path = lists + QLatin1Char('/') + name + QStringLiteral(".DAT");
        store::createChecklistFile(path, store::layouts::checklistFields().fields);
        store::Table list;
        list.setTableName(path);
        list.setIndexName(name);
        list.open();
        // Rows already in the file go first, so it ends up holding just the given items.
        list.emptyTable();
        int key = 0;
        for (const auto& [object, check] : items) {
            list.append();
            list.setInteger(QStringLiteral("Key"), key += 10);
            list.setText(QStringLiteral("Object"), object);
            list.setText(QStringLiteral("Check"), check);
            list.post();
        }
    }

    // Appends an occurrence and returns its row.
    qint64 addOccurrence(const QString& event, QDate start, const QString& checklist = "Doors",
                         QDate finished = {}, int duration = 1,
                         const QString& timeType = QStringLiteral("Week")) {
        namespace f = scheduling::fields;
        schedule.append();
        schedule.setDate(f::StartDate, start);
        schedule.setText(f::Event, event);
        schedule.setText(f::Checklist, checklist);
        schedule.setInteger(f::Duration, duration);
        schedule.setText(f::TimeType, timeType);
        // The default date is invalid and leaves Finished unset, which makes the occurrence an
        // unfinished one.
        if (finished.isValid())
            schedule.setDate(f::Finished, finished);
        schedule.post();
        // Read after the post, so that it points at the stored row.
        return schedule.bookmark();
    }

    // An invalid date means not finished. The call moves the current row of schedule, so a test
    // that edits a row afterwards must go to that row again.
    QDate finishedOf(qint64 occurrence) {
        schedule.refresh();
        schedule.gotoBookmark(occurrence);
        return schedule.date(scheduling::fields::Finished);
    }

    // Made on first use because databases is empty until SetUp has run. Later calls return the
    // same book.
    inspections::InspectionBook& book() {
        if (!m_book)
            m_book = std::make_unique<inspections::InspectionBook>(databases, clock);
        return *m_book;
    }

    // A begun record of occurrence with the inspector set.
    inspections::InspectionRecord begun(qint64 occurrence) {
        // Nothing is stored yet: recordOf finds the record only after the test saves or finishes
        // it.
        QString error;
        auto rec = book().begin(occurrence, lists, &error);
        EXPECT_TRUE(rec) << error.toStdString();
        rec->inspector = QStringLiteral("Anna Berg");
        return *rec;
    }

    TestFolder folder;
    QString databases;
    QString lists;
    store::Table schedule;
    FixedClock clock{QDate(2027, 3, 5)};

private:
    // As the last member it is destroyed first, while the clock and the folder still exist.
    std::unique_ptr<inspections::InspectionBook> m_book;
};

} // namespace korvex::test
