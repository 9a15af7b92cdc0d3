#pragma once

// Conversion between the values callers give and read and what a row column stores.

#include "store/definitions.h"

#include <QDate>
#include <QVariant>
#include <sqlite3.h>
#include <string>

namespace korvex::store::values {

// One column of a row as SQLite gave it. Text and blob bytes are not copied (a real number
// carries SQLite's text of it too); they live as long as whatever holds the row.
struct Stored {
    int type = SQLITE_NULL;
    qint64 i = 0;
    double f = 0;
    const char* bytes = nullptr;
    int len = 0;
};

// The stored form of value for field f: null, an integer (Integer, Boolean) or UTF-8 text
// (Text, Memo, Date as yyyy-MM-dd), the text held in scratch. Throws InvalidValue for a text
// that is not a whole number or a date, or that is longer than the field.
Stored encode(const FieldDef& f, const QVariant& value, const QString& tableName,
              std::string& scratch);
// The same for a text into a Text or Memo field, and a date into a Date field.
Stored encodeText(const FieldDef& f, const QString& text, const QString& tableName,
                  std::string& scratch);
Stored encodeDate(const FieldDef& f, QDate date, const QString& tableName, std::string& scratch);
// The same as a QVariant: null, qint64 or QString.
QVariant toStorage(const FieldDef& f, const QVariant& value, const QString& tableName);

// The caller's form of a stored column: null QVariant, int, QString, QDate or bool.
QVariant decode(FieldType type, const Stored& v);
// Typed reads that skip the QVariant where they can; the same results as the QVariant forms
// below applied to decode().
QString textOf(FieldType type, const Stored& v);
int integerOf(FieldType type, const Stored& v);
QDate dateOf(FieldType type, const Stored& v);

// Reads of a value in the caller's form: text ("" when empty, dates as yyyy-MM-dd, booleans
// True/False), integer (0 when empty or a date), date (the null QDate when empty).
QString textOf(const QVariant& v);
int integerOf(const QVariant& v);
QDate dateOf(const QVariant& v);

// yyyy-MM-dd without the cost of a general parser; the null QDate when it is not one.
QDate parseIsoDate(const char* s, int len);
QString isoDate(QDate d);

QString typeWord(FieldType t);
bool typeFromWord(const QString& word, FieldType* t);

} // namespace korvex::store::values
