#pragma once

#include "store/table.h"

#include <QString>

namespace korvex::scheduling {

// Opens schedule on the Schedule table of databasesFolder in EventStart order: shared, as
// every window opens it, or read-only (still shared) for readers that must never change it.
// Throws store::DbError.
void openSchedule(store::Table& schedule, const QString& databasesFolder,
                  store::Table::OpenMode mode = store::Table::OpenMode::Shared);

} // namespace korvex::scheduling
