#pragma once

// Conversion between the values callers give and read and what a row column stores.

#include "store/definitions.h"

#include <QDate>
#include <QVariant>
#include <sqlite3.h>

namespace korvex::store::values {

// The stored form of value for field f: null, qint64 (Integer, Boolean) or QString (Text,
// Memo, Date as yyyy-MM-dd). Throws InvalidValue for a text that is not a whole number or a
// date, or that is longer than the field.
QVariant toStorage(const FieldDef& f, const QVariant& value, const QString& tableName);

// The caller's form of a stored column: null QVariant, int, QString, QDate or bool.
QVariant fromColumn(sqlite3_stmt* stmt, int col, FieldType type);

// yyyy-MM-dd without the cost of a general parser; the null QDate when it is not one.
QDate parseIsoDate(const char* s, int len);
QString isoDate(QDate d);

QString typeWord(FieldType t);
bool typeFromWord(const QString& word, FieldType* t);

} // namespace korvex::store::values

namespace korvex::store::values {
// The caller's form of a stored value (see toStorage).
QVariant fromStorage(FieldType type, const QVariant& stored);
} // namespace korvex::store::values
