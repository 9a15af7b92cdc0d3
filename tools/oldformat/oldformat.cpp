#include "oldformat.h"

#include "store/errors.h"
#include "store/format.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <sqlite3.h>

namespace korvex::oldformat {

using store::DbError;
using store::FieldType;
namespace ErrorCode = store::ErrorCode;

namespace {

QString quoteId(const QString& name) {
    QString s = name;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

const char* typeCode(FieldType t) {
    switch (t) {
    case FieldType::Integer:
        return "I";
    case FieldType::Text:
        return "A";
    case FieldType::Date:
        return "D";
    case FieldType::Boolean:
        return "L";
    case FieldType::Memo:
        return "M";
    }
    return "A";
}

class Db {
public:
    Db(const QString& path, int flags) {
        const QByteArray p = QFile::encodeName(path);
        if (sqlite3_open_v2(p.constData(), &m_db, flags, nullptr) != SQLITE_OK)
            fail(QStringLiteral("cannot open '%1'").arg(path));
    }
    ~Db() { sqlite3_close_v2(m_db); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    [[noreturn]] void fail(const QString& what) const {
        throw DbError(ErrorCode::Engine, QStringLiteral("Old format table: %1 (%2)")
                                             .arg(what, QString::fromUtf8(sqlite3_errmsg(m_db))));
    }
    void exec(const QString& sql) {
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql);
    }
    sqlite3_stmt* prepare(const QString& sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
            fail(sql);
        return s;
    }
    void run(sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            fail(QStringLiteral("writing"));
    }
    sqlite3* get() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

void bindText(sqlite3_stmt* s, int i, const QString& v) {
    const QByteArray u = v.toUtf8();
    sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void bindValue(sqlite3_stmt* s, int i, FieldType t, const QVariant& v) {
    if (!v.isValid() || v.isNull() ||
        (v.typeId() == QMetaType::QString && v.toString().isEmpty())) {
        sqlite3_bind_null(s, i);
        return;
    }
    switch (t) {
    case FieldType::Date: {
        const QDate d = v.typeId() == QMetaType::QDate
                            ? v.toDate()
                            : QDate::fromString(v.toString(), Qt::ISODate);
        if (d.isValid())
            sqlite3_bind_int64(s, i, d.toJulianDay()); // format 1 keeps day numbers
        else
            sqlite3_bind_null(s, i);
        return;
    }
    case FieldType::Integer:
        sqlite3_bind_int64(s, i, v.toLongLong());
        return;
    case FieldType::Boolean:
        sqlite3_bind_int64(s, i, v.toBool() ? 1 : 0);
        return;
    case FieldType::Text:
    case FieldType::Memo:
        bindText(s, i, v.toString());
        return;
    }
}

} // namespace

void writeTable(const QString& datPath, const store::TableDefs& defs,
                const QList<QVariantList>& rows) {
    if (QFileInfo::exists(datPath))
        throw DbError(ErrorCode::TableExists,
                      QStringLiteral("Table '%1' already exists").arg(datPath));
    {
        Db db(datPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        db.exec(QStringLiteral("PRAGMA journal_mode=DELETE; BEGIN;"));
        db.exec(QStringLiteral("PRAGMA application_id=%1; PRAGMA user_version=1;")
                    .arg(store::format::ApplicationId));
        db.exec(QStringLiteral("CREATE TABLE korvex_def(seq INTEGER PRIMARY KEY, kind TEXT NOT "
                               "NULL, name TEXT NOT NULL, type TEXT, size INTEGER, keys TEXT, "
                               "options INTEGER)"));
        sqlite3_stmt* def = db.prepare(QStringLiteral(
            "INSERT INTO korvex_def(kind,name,type,size,keys,options) VALUES(?,?,?,?,?,?)"));
        QStringList cols, marks;
        for (const store::FieldDef& f : defs.fields) {
            sqlite3_bind_text(def, 1, "F", 1, SQLITE_STATIC);
            bindText(def, 2, f.name);
            sqlite3_bind_text(def, 3, typeCode(f.type), 1, SQLITE_STATIC);
            sqlite3_bind_int(def, 4, f.size);
            sqlite3_bind_null(def, 5);
            sqlite3_bind_int(def, 6, 0);
            db.run(def);
            cols << quoteId(f.name);
            marks << QStringLiteral("?");
        }
        for (const store::IndexDef& ix : defs.indexes) {
            sqlite3_bind_text(def, 1, "X", 1, SQLITE_STATIC);
            bindText(def, 2, ix.name);
            sqlite3_bind_null(def, 3);
            sqlite3_bind_null(def, 4);
            bindText(def, 5,
                     QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ix.fields))
                                           .toJson(QJsonDocument::Compact)));
            sqlite3_bind_int(def, 6, ix.unique ? 1 : 0);
            db.run(def);
        }
        sqlite3_finalize(def);
        db.exec(QStringLiteral("CREATE TABLE korvex_data(%1)").arg(cols.join(QLatin1Char(','))));
        sqlite3_stmt* ins =
            db.prepare(QStringLiteral("INSERT INTO korvex_data(%1) VALUES(%2)")
                           .arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        for (const QVariantList& row : rows) {
            for (int c = 0; c < defs.fields.size(); ++c)
                bindValue(ins, c + 1, defs.fields[c].type, row.value(c));
            db.run(ins);
        }
        sqlite3_finalize(ins);
        db.exec(QStringLiteral("COMMIT"));
    }
    const QFileInfo fi(datPath);
    QFile idx(fi.absolutePath() + QLatin1Char('/') + fi.fileName().chopped(4) +
              QStringLiteral(".IDX"));
    if (!idx.exists() && !idx.open(QIODevice::WriteOnly))
        throw DbError(ErrorCode::IoError,
                      QStringLiteral("Old format table: cannot write '%1'").arg(idx.fileName()));
}

void damageTable(const QString& datPath) {
    Db db(datPath, SQLITE_OPEN_READWRITE);
    sqlite3_stmt* s =
        db.prepare(QStringLiteral("SELECT name,type FROM korvex_def WHERE kind='F' ORDER BY seq"));
    QString target;
    QString fallback;
    while (sqlite3_step(s) == SQLITE_ROW) {
        const QString name =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        const QString type =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        if (type == QLatin1String("D") && target.isEmpty())
            target = name;
        if ((type == QLatin1String("I") || type == QLatin1String("L")) && fallback.isEmpty())
            fallback = name;
    }
    sqlite3_finalize(s);
    if (target.isEmpty())
        target = fallback;
    if (target.isEmpty()) {
        // Nothing typed to spoil: make the definitions unreadable instead.
        db.exec(QStringLiteral("UPDATE korvex_def SET type='?' WHERE kind='F'"));
        return;
    }
    db.exec(QStringLiteral("INSERT INTO korvex_data DEFAULT VALUES"));
    sqlite3_stmt* u = db.prepare(
        QStringLiteral("UPDATE korvex_data SET %1='not a day' WHERE rowid=(SELECT max(rowid) FROM "
                       "korvex_data)")
            .arg(quoteId(target)));
    db.run(u);
    sqlite3_finalize(u);
}

} // namespace korvex::oldformat
