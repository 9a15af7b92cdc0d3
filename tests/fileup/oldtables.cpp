/*
 * Writes old-format tables with the same layout as the current ones, so that only the format
 * differs; a broken one is first written whole and then damaged.
 */
#include "oldformat.h"
#include "tablefiles.h"

#include <QDate>

namespace korvex::test {

namespace {
// Values follow the field order of nameLayout, and every row gets the same date.
QList<QVariantList> rowsOf(const QStringList& names) {
    QList<QVariantList> rows;
    for (const QString& name : names)
        rows.append({name, QDate(2024, 1, 15)});
    return rows;
}
} // namespace

void makeOldTable(const QString& path, const QStringList& names) {
    oldformat::writeTable(path, nameLayout(), rowsOf(names));
}

void makeBrokenOldTable(const QString& path) {
    oldformat::writeTable(path, nameLayout(),
                          rowsOf({QStringLiteral("Extinguisher"), QStringLiteral("Hose")}));
    oldformat::damageTable(path);
}

} // namespace korvex::test
