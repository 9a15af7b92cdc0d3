#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korvex::store {

// The five field types a table knows. On disk: Integer and Boolean as INTEGER, Text and Memo
// as TEXT (UTF-8), Date as ISO text YYYY-MM-DD. An empty field is NULL.
enum class FieldType { Integer, Text, Date, Boolean, Memo };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // characters, for Text only
    bool operator==(const FieldDef&) const = default;
};

// Every index is ascending. Name and field names match without regard to letter case.
struct IndexDef {
    QString name;
    QStringList fields;
    bool unique = false;
    bool operator==(const IndexDef&) const = default;
};

struct TableDefs {
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
    bool operator==(const TableDefs&) const = default;

    // Position of a field or index by name, ignoring letter case; -1 when there is none.
    int fieldIndex(const QString& name) const;
    int indexIndex(const QString& name) const;
};

} // namespace korvex::store
