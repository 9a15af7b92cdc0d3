/*
 * Builds a format 1 table directly with SQL and can afterwards spoil one. Writing puts the field
 * and index definitions into korvex_def and the rows into korvex_data within one transaction, each
 * value first turned into its format 1 form. Spoiling opens a file that is already there and reads
 * korvex_def back to choose a column, so it has to come after the writing.
 */
#include "oldformat.h"

#include "store/connection.h"
#include "store/errors.h"
#include "store/format.h"
#include "store/sqlite.h"
#include "store/upgrade.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace korvex::oldformat {

using store::DbError;
using store::FieldType;
namespace ErrorCode = store::ErrorCode;
namespace sql = store::sql;

namespace {

const QString Context = QStringLiteral("Old format table");

// The stored form of a value in format 1, where dates are day numbers.
QVariant version1Value(FieldType t, const QVariant& v) {
    // Missing values and empty strings become NULL whatever the field type, so an empty text is
    // not stored as ''.
    if (!v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return QVariant();
    switch (t) {
    case FieldType::Date: {
        // Takes a QDate or ISO text; text that is no date becomes NULL. 1 January 2024 is stored
        // as Julian day 2460311.
        const QDate d = v.typeId() == QMetaType::QDate
                            ? v.toDate()
                            : QDate::fromString(v.toString(), Qt::ISODate);
        return d.isValid() ? QVariant(qint64(d.toJulianDay())) : QVariant();
    }
    case FieldType::Integer:
        return v.toLongLong();
    case FieldType::Boolean:
        return qint64(v.toBool() ? 1 : 0);
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    return v.toString();
}

} // namespace

void writeTable(const QString& datPath, const store::TableDefs& defs,
                const QList<QVariantList>& rows) {
    // Has to come before the open, which with these flags would also accept a file that is already
    // there.
    if (QFileInfo::exists(datPath))
        throw DbError(ErrorCode::TableExists,
                      QStringLiteral("Table '%1' already exists").arg(datPath));
    {
        // Declared before the transaction and the statements, so it outlives them; all of them end
        // with this block, before the .IDX file is made.
        store::connection::Handle h(store::connection::openFile(
            datPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, datPath));
        sqlite3* db = h.get();
        sql::Transaction t(db, Context);
        sql::exec(db,
                  QStringLiteral("PRAGMA application_id=%1; PRAGMA user_version=1;")
                      .arg(QString::number(store::format::ApplicationId)),
                  Context);
        sql::exec(db,
                  QStringLiteral("CREATE TABLE korvex_def(seq INTEGER PRIMARY KEY, kind TEXT NOT "
                                 "NULL, name TEXT NOT NULL, type TEXT, size INTEGER, keys TEXT, "
                                 "options INTEGER)"),
                  Context);
        // One statement serves both fields and indexes. It leaves out seq, which SQLite then
        // numbers in the order of insertion; damageTable relies on that to read the fields in
        // their order.
        sql::Statement def(db,
                           QStringLiteral("INSERT INTO korvex_def(kind,name,type,size,keys,"
                                          "options) VALUES(?,?,?,?,?,?)"),
                           Context);
        QStringList cols, marks;
        for (const store::FieldDef& f : defs.fields) {
            def.reset();
            def.bindText(1, QStringLiteral("F"));
            def.bindText(2, f.name);
            def.bindText(3, store::upgrade::version1TypeCode(f.type));
            def.bindInt(4, f.size);
            def.bindInt(6, 0);
            def.run();
            // The two lists grow together, so the insert below has one mark per column: three
            // fields give "?,?,?".
            cols << sql::quoteId(f.name);
            marks << QStringLiteral("?");
        }
        for (const store::IndexDef& ix : defs.indexes) {
            def.reset();
            def.bindText(1, QStringLiteral("X"));
            def.bindText(2, ix.name);
            // The key fields go in as a JSON array, so an index on A and B is stored as ["A","B"]
            // and a comma within a name does no harm.
            def.bindText(5, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ix.fields))
                                                  .toJson(QJsonDocument::Compact)));
            def.bindInt(6, ix.unique ? 1 : 0);
            def.run();
        }
        // The columns get no types, so SQLite keeps each value as it was bound, a day number as an
        // integer and a text as text.
        sql::exec(db,
                  QStringLiteral("CREATE TABLE korvex_data(%1)").arg(cols.join(QLatin1Char(','))),
                  Context);
        sql::Statement ins(db,
                           QStringLiteral("INSERT INTO korvex_data(%1) VALUES(%2)")
                               .arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                           Context);
        for (const QVariantList& row : rows) {
            ins.reset();
            // Runs over the fields, not over the row: a row that is too short gives invalid
            // values, stored as NULL, and surplus values are ignored. Parameters count from 1,
            // fields from 0.
            for (int c = 0; c < defs.fields.size(); ++c)
                ins.bind(c + 1, version1Value(defs.fields[c].type, row.value(c)));
            ins.run();
        }
        t.commit();
    }
    const QFileInfo fi(datPath);
    // Replaces the last four characters of the name, so PLAN.DAT gets PLAN.IDX beside it. The name
    // must have at least four characters.
    QFile idx(fi.absolutePath() + QLatin1Char('/') + fi.fileName().chopped(4) +
              QStringLiteral(".IDX"));
    // Opening for writing is what creates the empty file; one that exists is left as it is.
    if (!idx.exists() && !idx.open(QIODevice::WriteOnly))
        throw DbError(ErrorCode::IoError,
                      QStringLiteral("Old format table: cannot write '%1'").arg(idx.fileName()));
}

void damageTable(const QString& datPath) {
    store::connection::Handle h(
        store::connection::openFile(datPath, SQLITE_OPEN_READWRITE, datPath));
    sqlite3* db = h.get();
    QString target;
    QString fallback;
    {
        // The query ends with its block, so it is no longer reading when the statements below
        // change the file.
        sql::Statement s(
            db, QStringLiteral("SELECT name,type FROM korvex_def WHERE kind='F' ORDER BY seq"),
            Context);
        while (s.step()) {
            const QString name = s.text(0);
            const QString type = s.text(1);
            if (type == QLatin1String("D") && target.isEmpty())
                target = name;
            if ((type == QLatin1String("I") || type == QLatin1String("L")) && fallback.isEmpty())
                fallback = name;
        }
    }
    if (target.isEmpty())
        target = fallback;
    if (target.isEmpty()) {
        // Nothing typed to spoil: make the definitions unreadable instead.
        sql::exec(db, QStringLiteral("UPDATE korvex_def SET type='?' WHERE kind='F'"), Context);
        return;
    }
    // Adds a row of NULLs with the highest rowid, which the update then hits. A table of no rows
    // thus has something to spoil, and after three sample rows it is the fourth that is spoilt.
    sql::exec(db, QStringLiteral("INSERT INTO korvex_data DEFAULT VALUES"), Context);
    sql::exec(db,
              QStringLiteral("UPDATE korvex_data SET %1='not a day' WHERE rowid=(SELECT "
                             "max(rowid) FROM korvex_data)")
                  .arg(sql::quoteId(target)),
              Context);
}

} // namespace korvex::oldformat
