#pragma once

// Writes tables in storage format 1, the format before the current one, so that the upgrade
// is tried on real files. Tests and the korvex-oldformat program use it.

#include "store/definitions.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace korvex::oldformat {

// Writes datPath (and an empty companion .IDX) as a format-1 table with the given
// definitions and rows (one value per field, in field order; QDate for dates). Throws
// store::DbError when the file exists or cannot be written.
void writeTable(const QString& datPath, const store::TableDefs& defs,
                const QList<QVariantList>& rows);

// Spoils the rows of a format-1 table so that its upgrade must fail: the first date (or,
// without dates, the first integer or boolean) of the last row becomes text that is no
// day number. The file stays a readable SQLite file of format 1.
void damageTable(const QString& datPath);

} // namespace korvex::oldformat
