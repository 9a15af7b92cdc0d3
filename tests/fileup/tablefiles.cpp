/*
 * Makes current-format tables and reads tables back for the updater's tests. Each function uses a
 * handle of its own and closes it before returning, so nothing stays open when the updater runs.
 */
#include "tablefiles.h"

#include "store/table.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace korvex::test {

const QString Name = QStringLiteral("Name");

store::TableDefs nameLayout() {
    store::TableDefs defs;
    defs.fields.append({Name, store::FieldType::Text, 40});
    defs.fields.append({QStringLiteral("Due"), store::FieldType::Date, 0});
    return defs;
}

void makeCurrentTable(const QString& path, const QStringList& names) {
    store::Table table;
    table.setTableName(path);
    table.setDefs(nameLayout());
    table.createTable();
    table.open();
    for (const QString& name : names) {
        table.append();
        table.setValue(Name, name);
        // Only the name is set; "Due" is left without a value.
        table.post();
    }
    table.close();
}

QStringList namesIn(const QString& path) {
    store::Table table;
    table.setTableName(path);
    table.open();
    QStringList names;
    for (table.first(); !table.eof(); table.next())
        names.append(table.text(Name));
    table.close();
    return names;
}

// Goes through namesIn, so 0 means that the rows could be read as well, and an error met while
// reading is returned like one met while opening.
int openError(const QString& path) {
    try {
        namesIn(path);
    } catch (const store::DbError& e) {
        return e.code();
    }
    return 0;
}

} // namespace korvex::test
