#pragma once

// The layout of a table inside an SQLite connection. Every internal name is fixed and built
// from a prefix ("korvex_" in a .DAT file, "m<number>_" in the memory database); the names
// of fields and indexes are data in the definition tables, never parts of SQL except as
// quoted column names.

#include "store/definitions.h"

#include <QString>
#include <sqlite3.h>

namespace korvex::store::schema {

struct Names {
    QString prefix;
    QString rows() const { return prefix + QStringLiteral("rows"); }
    QString fields() const { return prefix + QStringLiteral("fields"); }
    QString indexes() const { return prefix + QStringLiteral("indexes"); }
    QString indexKeys() const { return prefix + QStringLiteral("index_keys"); }
    QString sqlIndex(int pos) const { return prefix + QStringLiteral("idx_%1").arg(pos); }
};

inline Names fileNames() {
    return Names{QStringLiteral("korvex_")};
}

// Memory tables share one database, each under a prefix made from its internal number.
inline Names memoryNames(int id) {
    return Names{QStringLiteral("m%1_").arg(id)};
}

// Throws BadDefinition when defs cannot make a table (empty or repeated names, unknown key
// fields, text without a size).
void validate(const TableDefs& defs, const QString& tableName);

// The name under which the row number is reachable: "rowid" unless a field took it.
QString rowidName(const TableDefs& defs);

// Creates the definition tables, the row table and its indexes (inside the caller's
// transaction).
void create(sqlite3* db, const Names& n, const TableDefs& defs, const QString& tableName);
// Adds one index definition and its SQL index (inside the caller's transaction).
void addIndex(sqlite3* db, const Names& n, const TableDefs& defs, int indexPos,
              const QString& tableName);
// Drops everything of the table.
void drop(sqlite3* db, const Names& n, const QString& tableName);
// Reads the definitions; throws Damaged when they are missing or make no sense.
TableDefs read(sqlite3* db, const Names& n, const QString& tableName);

// The declared type of a field's column in the row table.
QString columnType(FieldType t);

// Column list of the row table in field order, quoted.
QString columnList(const TableDefs& defs);
// ORDER BY clause contents for an index (-1: storage order), ending with the row number.
QString orderBy(const TableDefs& defs, int indexPos);

} // namespace korvex::store::schema
