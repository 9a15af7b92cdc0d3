/*
 * Points a table handle at the Schedule table and opens it, closing it first so that a handle
 * already in use can be reopened.
 */
#include "scheduling/scheduletable.h"

#include "store/catalogue.h"

namespace korvex::scheduling {

void openSchedule(store::Table& schedule, const QString& databasesFolder,
                  store::Table::OpenMode mode) {
    schedule.close();
    schedule.setDatabaseName(databasesFolder);
    schedule.setTableName(store::tables::Schedule);
    schedule.setIndexName(store::tables::EventStart);
    schedule.setOpenMode(mode);
    schedule.open();
}

} // namespace korvex::scheduling
