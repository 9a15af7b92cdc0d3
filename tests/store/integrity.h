#pragma once

#include <QString>

namespace korvex::test {

// SQLite's own check of a table file, opened read-only beside the store: "ok" when whole.
QString integrityCheck(const QString& path);

} // namespace korvex::test
