/*
 * Gives each widget test a store table in its own folder, opened on the ByName index with the
 * first row current. Rows go in through the same handle that widgets are bound to, while checks of
 * what was stored use a second handle, so a value still being edited is not mistaken for a posted
 * one.
 */
#pragma once

#include "store/catalogue.h"
#include "store/table.h"
#include "testfolder.h"

#include <gtest/gtest.h>

namespace korvex::test {

// A real table with a text, an integer and a date field, holding two stored rows.
class DbWidgetsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        using store::FieldType;
        store::TableDefs defs;
        defs.fields = {{"Name", FieldType::Text, 10},
                       {"Count", FieldType::Integer, 0},
                       {"Day", FieldType::Date, 0}};
        defs.indexes = {{"ByName", {"Name"}, false}};
        store::createTableIfMissing(folder.path(), "Things", defs);
        table.setDatabaseName(folder.path());
        table.setTableName("Things");
        table.setIndexName("ByName");
        table.open();
        addRow("Alpha", 3, QDate(2006, 3, 15));
        addRow("Beta", 7, QDate(2006, 4, 1));
        // Posting leaves the table on the row just added, so go back to Alpha, where the tests
        // expect to start.
        table.first();
    }

    void addRow(const QString& name, int count, QDate day) {
        table.append();
        table.setValue("Name", name);
        table.setValue("Count", count);
        table.setValue("Day", day);
        table.post();
    }

    // What another handle reads from the stored row named name.
    QVariant stored(const QString& name, const QString& field) {
        store::Table other;
        other.setDatabaseName(folder.path());
        other.setTableName("Things");
        other.setIndexName("ByName");
        other.open();
        if (!other.findKey({name}))
            return QStringLiteral("<no row>");
        return other.value(field);
    }

    // Declared before the table, so the table is destroyed first and the folder after it.
    TestFolder folder;
    store::Table table;
};

} // namespace korvex::test
