// korvex-oldformat: writes a table in the storage format before the current one.
//   korvex-oldformat FILE.DAT LAYOUT [ROWS] [--damaged]
// LAYOUT is schedule, scheduletemp, glist, checklist or sourcelist; ROWS sample rows
// (default 3) are filled in; --damaged spoils the table so that its upgrade fails.

#include "oldformat.h"

#include "store/catalogue.h"
#include "store/errors.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

using namespace korvex;

namespace {

// The value depends only on the field and the row number, so the same arguments give the same rows
// each time. Row 2 gets the integer 3, the date 15 January 2024, false and "Note 3".
QVariant sample(const store::FieldDef& f, int row) {
    switch (f.type) {
    case store::FieldType::Integer:
        return row + 1;
    case store::FieldType::Date:
        return QDate(2024, 1, 1).addDays(7 * row);
    case store::FieldType::Boolean:
        return row % 2 == 1;
    case store::FieldType::Memo:
        return QStringLiteral("Note %1").arg(row + 1);
    case store::FieldType::Text:
        // Cut to the field's size, which can cost the number: a field named Event with size 6 gets
        // "Event " in row 0. Both arguments go in at once, so a percent mark in a field name is
        // not taken for a placeholder.
        return QStringLiteral("%1 %2").arg(f.name, QString::number(row + 1)).left(f.size);
    }
    return QVariant();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Taken out wherever it stands, so the checks below count just FILE.DAT, LAYOUT and ROWS.
    const bool damaged = args.removeAll(QStringLiteral("--damaged")) > 0;
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: korvex-oldformat FILE.DAT "
                             "schedule|scheduletemp|glist|checklist|sourcelist [ROWS] "
                             "[--damaged]\n");
        return 2;
    }
    const QString layout = args[1].toLower();
    store::TableDefs defs;
    if (layout == QLatin1String("schedule"))
        defs = store::layouts::schedule();
    else if (layout == QLatin1String("scheduletemp"))
        defs = store::layouts::scheduleTemp();
    else if (layout == QLatin1String("glist"))
        defs = store::layouts::glist();
    else if (layout == QLatin1String("checklist"))
        defs = store::layouts::checklistFields();
    else if (layout == QLatin1String("sourcelist"))
        defs = store::layouts::sourceList();
    else {
        std::fprintf(stderr, "korvex-oldformat: unknown layout '%s'\n", qPrintable(args[1]));
        return 2;
    }
    bool ok = true;
    // Without ROWS ok stays true and the count is 3, so the error message below reads args[2] only
    // when it exists. Zero is accepted and gives a table without rows.
    const int count = args.size() == 3 ? args[2].toInt(&ok) : 3;
    if (!ok || count < 0) {
        std::fprintf(stderr, "korvex-oldformat: '%s' is not a row count\n", qPrintable(args[2]));
        return 2;
    }
    QList<QVariantList> rows;
    // Each row holds one value per field in field order, the order in which writeTable matches
    // values to columns.
    for (int r = 0; r < count; ++r) {
        QVariantList row;
        for (const store::FieldDef& f : defs.fields)
            row << sample(f, r);
        rows << row;
    }
    // The table must be complete before damageTable opens it. A failure in either, such as a file
    // that already exists, ends with 1; wrong arguments end with 2.
    try {
        oldformat::writeTable(args[0], defs, rows);
        if (damaged)
            oldformat::damageTable(args[0]);
    } catch (const store::DbError& e) {
        std::fprintf(stderr, "korvex-oldformat: %s\n", e.what());
        return 1;
    }
    return 0;
}
