/*
 * Converts a table file of an older storage format in place. upgradeFile looks at the version,
 * takes the lock, reads the version again on the open file and then runs a check, the version
 * steps and the new version number in one transaction. The step from version 1 reads the old
 * definitions, creates the new tables from them, copies the rows through convertVersion1 and
 * finally drops the old tables. Contents that make no sense are thrown as Damaged before anything
 * is committed.
 */
#include "store/upgrade.h"

#include "store/connection.h"
#include "store/errors.h"
#include "store/files.h"
#include "store/format.h"
#include "store/idxlock.h"
#include "store/schema.h"
#include "store/sqlite.h"
#include "store/values.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace korvex::store::upgrade {

namespace {

// version1TypeCode searches this table by type and version1Type by code; the first match wins, so
// neither a type nor a code should appear twice.
const struct {
    const char* code;
    FieldType type;
} Version1Types[] = {{"I", FieldType::Integer},
                     {"A", FieldType::Text},
                     {"D", FieldType::Date},
                     {"L", FieldType::Boolean},
                     {"M", FieldType::Memo}};

[[noreturn]] void damaged(const QString& tableName, const QString& why) {
    throw DbError(
        ErrorCode::Damaged,
        QStringLiteral("The table '%1' is damaged and cannot be upgraded: %2").arg(tableName, why));
}

// Each row of korvex_def defines a field (kind F) or an index (kind X), in the order of seq.
// Another kind stops the upgrade, since skipping it would silently lose a definition.
TableDefs readVersion1Defs(sqlite3* db, const QString& tableName) {
    const QString ctx = QStringLiteral("Upgrading table '%1'").arg(tableName);
    TableDefs defs;
    sql::Statement s(db,
                     QStringLiteral("SELECT kind,name,type,size,keys,options FROM korvex_def "
                                    "ORDER BY seq"),
                     ctx);
    while (s.step()) {
        const QString kind = s.text(0);
        if (kind == QLatin1String("F")) {
            FieldDef f;
            f.name = s.text(1);
            if (!version1Type(s.text(2), &f.type))
                damaged(tableName, QStringLiteral("the field '%1' has the unknown type '%2'")
                                       .arg(f.name, s.text(2)));
            // Only text fields keep a length; the other types get 0 whatever the old row says.
            f.size = f.type == FieldType::Text ? int(s.int64(3)) : 0;
            defs.fields << f;
        } else if (kind == QLatin1String("X")) {
            IndexDef ix;
            ix.name = s.text(1);
            // The keys are a JSON array of field names, such as ["City","Name"], in index order.
            const QJsonDocument keys = QJsonDocument::fromJson(s.text(4).toUtf8());
            if (!keys.isArray())
                damaged(tableName,
                        QStringLiteral("the keys of index '%1' cannot be read").arg(ix.name));
            for (const QJsonValue& k : keys.array())
                ix.fields << k.toString();
            // The lowest bit of options marks a unique index: 3 gives unique, 2 does not.
            ix.unique = (s.int64(5) & 1) != 0;
            defs.indexes << ix;
        } else {
            damaged(tableName, QStringLiteral("a definition of unknown kind '%1'").arg(kind));
        }
    }
    try {
        schema::validate(defs, tableName);
    } catch (const DbError& e) {
        // Rethrown as Damaged, because the rejected definition comes from the file and not from a
        // caller.
        damaged(tableName, e.message());
    }
    return defs;
}

// Gives the value as the new column stores it. Null stays null for every type; a value that does
// not fit its field throws, so nothing is cut or guessed. The row is a running number used just
// for the message.
QVariant convertVersion1(const FieldDef& f, const QVariant& v, const QString& tableName,
                         qint64 row) {
    if (!v.isValid() || v.isNull())
        return QVariant();
    auto bad = [&](const QString& why) {
        damaged(tableName,
                QStringLiteral("row %1, field '%2': %3").arg(QString::number(row), f.name, why));
    };
    const bool isInt = v.typeId() == QMetaType::LongLong;
    switch (f.type) {
    case FieldType::Date: {
        if (!isInt)
            bad(QStringLiteral("'%1' is not a day number").arg(v.toString()));
        // Old dates are Julian day numbers: 2451545 becomes 2000-01-01.
        const QDate d = QDate::fromJulianDay(v.toLongLong());
        // The ISO form has four digits for the year, so other years are refused.
        if (!d.isValid() || d.year() < 1 || d.year() > 9999)
            bad(QStringLiteral("%1 is not a day number").arg(v.toLongLong()));
        return values::isoDate(d);
    }
    case FieldType::Integer:
        if (!isInt || v.toLongLong() < INT32_MIN || v.toLongLong() > INT32_MAX)
            bad(QStringLiteral("'%1' is not a whole number").arg(v.toString()));
        return v;
    case FieldType::Boolean:
        if (!isInt)
            bad(QStringLiteral("'%1' is not true or false").arg(v.toString()));
        // Any number but 0 counts as true, so 5 is stored as 1.
        return qint64(v.toLongLong() != 0 ? 1 : 0);
    case FieldType::Text:
        if (v.toString().size() > f.size)
            bad(QStringLiteral("the text is longer than the field"));
        return v.toString();
    case FieldType::Memo:
        return v.toString();
    }
    return QVariant();
}

// Version 1 to 2: definitions move to their own tables, dates from day numbers to ISO text,
// and the indexes become SQL indexes.
void version1To2(sqlite3* db, const QString& tableName) {
    const QString ctx = QStringLiteral("Upgrading table '%1'").arg(tableName);
    const TableDefs defs = readVersion1Defs(db, tableName);
    const schema::Names n = schema::fileNames();
    // The new tables stand beside the old ones until the copy is done.
    schema::create(db, n, defs, tableName);
    // Both statements take their columns from columnList(defs), so result column c belongs to
    // parameter c + 1.
    sql::Statement from(
        db,
        QStringLiteral("SELECT %1 FROM korvex_data ORDER BY rowid").arg(schema::columnList(defs)),
        ctx);
    QStringList marks;
    for (int c = 0; c < defs.fields.size(); ++c)
        marks << QStringLiteral("?");
    // Three fields give VALUES(?,?,?). Rowids are not among the columns, so the rows are numbered
    // afresh in their old order.
    sql::Statement to(db,
                      QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                          .arg(n.rows(), schema::columnList(defs), marks.join(QLatin1Char(','))),
                      ctx);
    qint64 row = 0;
    while (from.step()) {
        ++row;
        to.reset();
        for (int c = 0; c < defs.fields.size(); ++c)
            to.bind(c + 1, convertVersion1(defs.fields[c], from.storage(c), tableName, row));
        to.run();
    }
    // SQLite refuses to drop a table that a running statement still reads, so the read is ended
    // first.
    from.reset();
    sql::exec(db, QStringLiteral("DROP TABLE korvex_data; DROP TABLE korvex_def;"), ctx);
}

} // namespace

QString version1TypeCode(FieldType type) {
    for (const auto& m : Version1Types)
        if (m.type == type)
            return QLatin1String(m.code);
    return QString();
}

// On an unknown code the target of type stays untouched.
bool version1Type(const QString& code, FieldType* type) {
    for (const auto& m : Version1Types)
        if (code == QLatin1String(m.code)) {
            *type = m.type;
            return true;
        }
    return false;
}

void upgradeFile(const QString& datPath, const QString& idxPath, const QString& tableName) {
    bool wal = false;
    // A first look without the lock lets a current table return at once.
    const int seen = connection::inspect(datPath, tableName, &wal);
    if (seen == format::CurrentVersion)
        return;
    // A negative result is not refused here; the version read under the lock decides.
    if (seen >= 0 && (seen < format::OldestUpgradable || seen > format::CurrentVersion))
        connection::requireCurrent(seen, tableName); // throws the fitting error
    // The folder must be writable as well, since SQLite creates its journal beside the database
    // file.
    if (isReadOnlyPath(datPath) || isReadOnlyPath(QFileInfo(datPath).absolutePath()))
        throw DbError(ErrorCode::ReadOnlyFile,
                      QStringLiteral("The table '%1' cannot be upgraded: its file or folder is "
                                     "read-only")
                          .arg(tableName));
    // Declared before h and so destroyed after it: the connection goes away while the lock object
    // still exists.
    IdxLock lock;
    lock.acquire(idxPath, IdxLock::Kind::Exclusive, tableName);
    int version = 0;
    connection::Handle h(connection::open(datPath, true, tableName, &version));
    // Another process may have upgraded the table between the first look and the lock.
    if (version == format::CurrentVersion)
        return;
    if (version < format::OldestUpgradable || version > format::CurrentVersion)
        connection::requireCurrent(version, tableName);
    sqlite3* db = h.get();
    // SQLite cannot leave WAL mode inside a transaction, so this comes before it starts.
    if (wal)
        connection::leaveWal(db, tableName);
    const QString ctx = QStringLiteral("Upgrading table '%1'").arg(tableName);
    try {
        // Every step runs in one transaction: a failure or a crash leaves the old table.
        sql::Transaction t(db, ctx);
        {
            // quick_check answers with the single row ok, or with a description of each problem,
            // the first of which becomes the message. The block ends the statement before the
            // steps change any table.
            sql::Statement check(db, QStringLiteral("PRAGMA quick_check"), ctx);
            if (!check.step() || check.text(0) != QLatin1String("ok"))
                damaged(tableName, check.text(0));
        }
        // Each step is chosen by the version it starts from, so an older file passes through the
        // versions one by one.
        for (int v = version; v < format::CurrentVersion; ++v) {
            if (v == 1)
                version1To2(db, tableName);
        }
        // The number is part of the same transaction, so it cannot disagree with the contents
        // after a crash.
        sql::exec(db, QStringLiteral("PRAGMA user_version=%1").arg(format::CurrentVersion), ctx);
        t.commit();
    } catch (const DbError& e) {
        // NotATable also becomes Damaged, since the file has already shown an upgradable version;
        // other errors, such as a failed write, keep their code.
        if (e.code() == ErrorCode::Damaged || e.code() == ErrorCode::NotATable)
            throw DbError(ErrorCode::Damaged, e.message());
        throw;
    }
}

} // namespace korvex::store::upgrade
