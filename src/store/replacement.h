#pragma once

#include "store/definitions.h"
#include "store/leftovers.h"

#include <QString>
#include <memory>

namespace korvex::store {

// A new table that takes the place of an existing one whole. The new table is made empty
// from defs under a hidden building name beside the old one and filled through a handle on
// tempPath(); finish() then moves it over the old file in one step, holding the old table's
// sharing lock exclusively across, so no program has the old table open meanwhile; the new
// file takes the rights of the old one (mode, and owner and group as far as allowed). Until
// then the old table stays as it was: a crash at any moment leaves the old table or the new
// one, never neither or half of one.
class TableReplacement {
public:
    // datPath names the table to replace (NAME.DAT, found without regard to letter case).
    TableReplacement(const QString& datPath, const TableDefs& defs);
    ~TableReplacement(); // unless finished, the new table goes
    TableReplacement(const TableReplacement&) = delete;
    TableReplacement& operator=(const TableReplacement&) = delete;

    // The new table's .DAT, for a handle that fills it (closed again before finish()).
    QString tempPath() const { return m_build->datPath(); }
    // Puts the new table in place. Throws DbError (TableInUse while another handle has the
    // old table open); the old table is then as it was and the new one still waits.
    void finish();

private:
    QString m_target;
    QString m_title;
    std::unique_ptr<Building> m_build; // gone once finished
};

} // namespace korvex::store
