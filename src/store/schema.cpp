/*
 * Lays a table out as four SQL tables (rows, fields, indexes and index keys) and reads its
 * definitions back from them. create() validates before it writes anything, then stores the
 * definitions, makes the row table and passes each index to writeIndexDef(), which addIndex() uses
 * as well. read() goes the other way: it rebuilds the definitions, puts them through the same
 * validate() and then compares the row table with them. The order matters, because the code that
 * builds SQL uses the result of fieldIndex() as a subscript without testing it.
 */
#include "store/schema.h"

#include "store/errors.h"
#include "store/sqlite.h"
#include "store/values.h"

#include <QSet>

namespace korvex::store::schema {

using sql::quoteId;

namespace {

[[noreturn]] void bad(const QString& tableName, const QString& why) {
    throw DbError(ErrorCode::BadDefinition,
                  QStringLiteral("The table '%1' cannot be created: %2").arg(tableName, why));
}

[[noreturn]] void damaged(const QString& tableName, const QString& why) {
    throw DbError(ErrorCode::Damaged,
                  QStringLiteral("The table '%1' is damaged: %2").arg(tableName, why));
}

// A name of spaces alone counts as empty. A zero character is refused because SQL text is handed
// to SQLite as a C string, which would end there.
bool badName(const QString& s) {
    return s.trimmed().isEmpty() || s.contains(QChar(0));
}

// Key fields are looked up in the field list, so the SQL carries each name as the field definition
// spells it. Every key must name a known field.
void createSqlIndex(sqlite3* db, const Names& n, const TableDefs& defs, int pos,
                    const QString& tableName) {
    const IndexDef& ix = defs.indexes[pos];
    QStringList cols;
    for (const QString& k : ix.fields)
        cols << quoteId(defs.fields[defs.fieldIndex(k)].name);
    sql::exec(db,
              QStringLiteral("CREATE %1INDEX %2 ON %3(%4)")
                  .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), n.sqlIndex(pos), n.rows(),
                       cols.join(QLatin1Char(','))),
              QStringLiteral("Creating index '%1' of table '%2'").arg(ix.name, tableName));
}

// Stores the definition of the index at pos and then builds it. The position is also part of the
// SQL index's name, so the two must stay in step: index 2 of a file table is korvex_idx_2.
void writeIndexDef(sqlite3* db, const Names& n, const TableDefs& defs, int pos,
                   const QString& tableName) {
    const IndexDef& ix = defs.indexes[pos];
    const QString ctx = QStringLiteral("Creating index '%1' of table '%2'").arg(ix.name, tableName);
    sql::Statement ins(
        db, QStringLiteral("INSERT INTO %1(pos,name,is_unique) VALUES(?,?,?)").arg(n.indexes()),
        ctx);
    ins.bindInt(1, pos);
    ins.bindText(2, ix.name);
    ins.bindInt(3, ix.unique ? 1 : 0);
    ins.run();
    sql::Statement key(
        db,
        QStringLiteral("INSERT INTO %1(index_pos,key_pos,field) VALUES(?,?,?)").arg(n.indexKeys()),
        ctx);
    for (int k = 0; k < ix.fields.size(); ++k) {
        // One prepared statement serves all key fields; it has to be reset before new values can
        // be bound.
        key.reset();
        key.bindInt(1, pos);
        key.bindInt(2, k);
        key.bindText(3, defs.fields[defs.fieldIndex(ix.fields[k])].name);
        key.run();
    }
    // Building a unique index over rows that repeat a key fails here, after the definition rows
    // were written. The caller's transaction is what takes those back.
    createSqlIndex(db, n, defs, pos, tableName);
}

} // namespace

// The type decides how SQLite converts what is stored: a number put into a TEXT column becomes its
// text, 5 turning into '5', while INTEGER turns the text '12' into the number 12. Booleans share
// the integer form.
QString columnType(FieldType t) {
    return (t == FieldType::Integer || t == FieldType::Boolean) ? QStringLiteral("INTEGER")
                                                                : QStringLiteral("TEXT");
}

namespace {

// The row table as create() makes it: text kept as UTF-8 and every field's column of the
// field's type, compared byte by byte. Values are then stored as posted and read back in the
// order the store compares them, which the walks rely on to notice a damaged index.
void requireRowTableAsDefined(sqlite3* db, const Names& n, const TableDefs& defs,
                              const QString& tableName, const QString& ctx) {
    {
        sql::Statement encoding(db, QStringLiteral("PRAGMA encoding"), ctx);
        if (!encoding.step() || encoding.text(0).compare(QStringLiteral("UTF-8")) != 0)
            damaged(tableName, QStringLiteral("its text is not kept as UTF-8"));
    }
    // The real columns are listed first because the metadata call below also answers for the names
    // of the row number, as INTEGER and BINARY. An integer field called oid would pass there
    // without having a column.
    QSet<QString> columns;
    {
        sql::Statement info(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), ctx);
        info.bindText(1, n.rows());
        while (info.step())
            columns.insert(info.text(0));
    }
    const QByteArray rows = n.rows().toUtf8();
    for (const FieldDef& f : defs.fields) {
        if (!columns.contains(f.name))
            damaged(tableName, QStringLiteral("the field '%1' has no column").arg(f.name));
        const QByteArray column = f.name.toUtf8();
        const char* type = nullptr;
        const char* collation = nullptr;
        if (const int rc =
                sqlite3_table_column_metadata(db, "main", rows.constData(), column.constData(),
                                              &type, &collation, nullptr, nullptr, nullptr);
            rc != SQLITE_OK)
            sql::fail(db, rc, ctx);
        // Both comparisons give 0 for equal. The type is null for a column declared without one,
        // which counts as a mismatch too.
        if (!type || QString::fromUtf8(type).compare(columnType(f.type), Qt::CaseInsensitive) ||
            !collation || qstricmp(collation, "BINARY") != 0)
            damaged(tableName,
                    QStringLiteral("the column of the field '%1' is not as its definition says")
                        .arg(f.name));
    }
}

} // namespace

// Throws at the first rule broken. The other functions here build on these rules, so definitions
// must have passed before they become SQL.
void validate(const TableDefs& defs, const QString& tableName) {
    if (defs.fields.isEmpty())
        bad(tableName, QStringLiteral("it has no fields"));
    QSet<QString> seen;
    for (const FieldDef& f : defs.fields) {
        if (badName(f.name))
            bad(tableName, QStringLiteral("a field has no name"));
        // Compared in lower case because SQLite does not tell column names apart by case: Name and
        // NAME would be the same column.
        if (seen.contains(f.name.toLower()))
            bad(tableName, QStringLiteral("the field '%1' is defined twice").arg(f.name));
        seen.insert(f.name.toLower());
        if (f.type == FieldType::Text && f.size <= 0)
            bad(tableName, QStringLiteral("the text field '%1' has no size").arg(f.name));
    }
    // Ordering ends with the row number, so at least one of its names must be left free.
    if (rowidName(defs).isEmpty())
        bad(tableName, QStringLiteral("the fields take every name of the row number"));
    QSet<QString> ixSeen;
    for (const IndexDef& ix : defs.indexes) {
        if (badName(ix.name))
            bad(tableName, QStringLiteral("an index has no name"));
        if (ixSeen.contains(ix.name.toLower()))
            bad(tableName, QStringLiteral("the index '%1' is defined twice").arg(ix.name));
        ixSeen.insert(ix.name.toLower());
        // An index without key fields would also give a CREATE INDEX with an empty column list,
        // which is not valid SQL.
        if (ix.fields.isEmpty())
            bad(tableName, QStringLiteral("the index '%1' has no key fields").arg(ix.name));
        for (const QString& k : ix.fields)
            if (defs.fieldIndex(k) < 0)
                bad(tableName,
                    QStringLiteral("the index '%1' names the unknown field '%2'").arg(ix.name, k));
    }
}

// A real column hides the row number's name of the same spelling, so the first free one is taken:
// with a field called rowid the answer is _rowid_, and with that one taken too, oid. Empty when
// all three are fields.
QString rowidName(const TableDefs& defs) {
    for (const char* c : {"rowid", "_rowid_", "oid"})
        if (defs.fieldIndex(QLatin1String(c)) < 0)
            return QLatin1String(c);
    return QString();
}

QString columnList(const TableDefs& defs) {
    QStringList cols;
    for (const FieldDef& f : defs.fields)
        cols << quoteId(f.name);
    return cols.join(QLatin1Char(','));
}

// An index on City and Name gives "City","Name",rowid. The row number settles the order of rows
// with equal keys, which SQLite would otherwise be free to return in any order, so each row has
// one definite place.
QString orderBy(const TableDefs& defs, int indexPos) {
    QStringList parts;
    if (indexPos >= 0)
        for (const QString& k : defs.indexes[indexPos].fields)
            parts << quoteId(defs.fields[defs.fieldIndex(k)].name);
    parts << rowidName(defs);
    return parts.join(QLatin1Char(','));
}

void create(sqlite3* db, const Names& n, const TableDefs& defs, const QString& tableName) {
    validate(defs, tableName);
    const QString ctx = QStringLiteral("Creating table '%1'").arg(tableName);
    sql::exec(db,
              QStringLiteral("CREATE TABLE %1(pos INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                             "type TEXT NOT NULL, size INTEGER NOT NULL);"
                             "CREATE TABLE %2(pos INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                             "is_unique INTEGER NOT NULL);"
                             "CREATE TABLE %3(index_pos INTEGER NOT NULL, key_pos INTEGER NOT "
                             "NULL, field TEXT NOT NULL, PRIMARY KEY(index_pos, key_pos));")
                  .arg(n.fields(), n.indexes(), n.indexKeys()),
              ctx);
    sql::Statement ins(
        db, QStringLiteral("INSERT INTO %1(pos,name,type,size) VALUES(?,?,?,?)").arg(n.fields()),
        ctx);
    QStringList cols;
    // The position in the list is stored as pos, and read() sorts by it, so field numbers are the
    // same after reopening.
    for (int i = 0; i < defs.fields.size(); ++i) {
        const FieldDef& f = defs.fields[i];
        ins.reset();
        ins.bindInt(1, i);
        ins.bindText(2, f.name);
        ins.bindText(3, values::typeWord(f.type));
        // Only text has a size; other types store 0, and read() sets 0 for them whatever the table
        // holds.
        ins.bindInt(4, f.type == FieldType::Text ? f.size : 0);
        ins.run();
        // No column is declared as a key, so the row number stays apart from the fields.
        cols << quoteId(f.name) + QLatin1Char(' ') + columnType(f.type);
    }
    sql::exec(db, QStringLiteral("CREATE TABLE %1(%2)").arg(n.rows(), cols.join(QLatin1Char(','))),
              ctx);
    // The indexes come last because each needs the row table to exist.
    for (int i = 0; i < defs.indexes.size(); ++i)
        writeIndexDef(db, n, defs, i, tableName);
}

// The new index must already stand in defs at indexPos, and defs must satisfy validate(), which is
// not run here. For later reads the position has to follow directly on the last stored one.
void addIndex(sqlite3* db, const Names& n, const TableDefs& defs, int indexPos,
              const QString& tableName) {
    writeIndexDef(db, n, defs, indexPos, tableName);
}

void drop(sqlite3* db, const Names& n, const QString& tableName) {
    const QString ctx = QStringLiteral("Deleting table '%1'").arg(tableName);
    // Dropping the row table takes its SQL indexes along, so they are not named. IF EXISTS lets a
    // table that is only partly there be dropped as well.
    sql::exec(db,
              QStringLiteral("DROP TABLE IF EXISTS %1; DROP TABLE IF EXISTS %2; DROP TABLE IF "
                             "EXISTS %3; DROP TABLE IF EXISTS %4;")
                  .arg(n.rows(), n.fields(), n.indexes(), n.indexKeys()),
              ctx);
}

TableDefs read(sqlite3* db, const Names& n, const QString& tableName) {
    const QString ctx = QStringLiteral("Reading the definitions of table '%1'").arg(tableName);
    TableDefs defs;
    {
        // Checked before the statements below are prepared: a missing table would make them fail
        // with a general SQL error instead of Damaged. Only real tables count, so a view under one
        // of the names is not enough.
        sql::Statement has(db,
                           QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type='table' "
                                          "AND name IN (?,?,?,?)"),
                           ctx);
        has.bindText(1, n.rows());
        has.bindText(2, n.fields());
        has.bindText(3, n.indexes());
        has.bindText(4, n.indexKeys());
        // A count without grouping gives exactly one row, so the result of the step needs no test.
        has.step();
        if (has.int64(0) != 4)
            damaged(tableName, QStringLiteral("its definitions are missing"));
    }
    sql::Statement f(
        db, QStringLiteral("SELECT name,type,size FROM %1 ORDER BY pos").arg(n.fields()), ctx);
    while (f.step()) {
        FieldDef fd;
        fd.name = f.text(0);
        if (!values::typeFromWord(f.text(1), &fd.type))
            damaged(tableName, QStringLiteral("the field '%1' has an unknown type").arg(fd.name));
        fd.size = fd.type == FieldType::Text ? int(f.int64(2)) : 0;
        defs.fields << fd;
    }
    sql::Statement ix(
        db, QStringLiteral("SELECT pos,name,is_unique FROM %1 ORDER BY pos").arg(n.indexes()), ctx);
    sql::Statement keys(db,
                        QStringLiteral("SELECT field FROM %1 WHERE index_pos=? ORDER BY key_pos")
                            .arg(n.indexKeys()),
                        ctx);
    int expected = 0;
    while (ix.step()) {
        // Positions must run 0, 1, 2 and so on, since an index is found by its place in the list
        // and its SQL name carries the same number. Stored positions 0 and 2 fail at the second
        // row, where 1 is expected.
        if (ix.int64(0) != expected++)
            damaged(tableName, QStringLiteral("its index definitions are out of order"));
        IndexDef id;
        id.name = ix.text(1);
        id.unique = ix.int64(2) != 0;
        // Run again for each index: the reset ends the previous index's read and frees the
        // parameter for the next position.
        keys.reset();
        keys.bindInt(1, ix.int64(0));
        while (keys.step())
            id.fields << keys.text(0);
        defs.indexes << id;
    }
    // Stored definitions must meet the same rules as new ones, but here a breach means the file is
    // wrong. The error is therefore thrown again as Damaged, with the first message as its reason.
    try {
        validate(defs, tableName);
    } catch (const DbError& e) {
        damaged(tableName, e.message());
    }
    requireRowTableAsDefined(db, n, defs, tableName, ctx);
    return defs;
}

} // namespace korvex::store::schema
