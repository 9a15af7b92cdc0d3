// Any bytes as a table file: opening it read-only, shared or exclusively gives a clear store
// error or a table whose rows can be walked in every order, and never changes the file. A
// table that opens also takes a new row, or refuses it with a store error.
//
// Input: the bytes of X.DAT.

#include "fuzzsupport.h"

#include "store/errors.h"
#include "store/table.h"

#include <QDate>
#include <QDir>
#include <QSet>

using namespace korvex;
using namespace korvex::store;
using korvex::fuzz::require;

namespace {

// A walk longer than this has lost its way: the seeds and what grows from them are small.
constexpr int MaxSteps = 100000;

// Reads every field of the current row; returns them as one text, to tell rows apart.
QString readRow(const Table& t) {
    QString contents;
    for (int f = 0; f < t.fieldCount(); ++f) {
        const QString name = t.fieldName(f);
        contents += t.value(name).toString() + QChar(0);
        (void)t.text(name);
        (void)t.integer(name);
        (void)t.date(name);
    }
    return contents;
}

// Walks the rows forward and then backward in the handle's order, reading every field: each
// way meets every row once and ends. A damaged file can hold two different rows under one row
// number, which a walk in an index's order shows as they are; the same row never comes again.
void walk(Table& t, const QString& order) {
    (void)t.recordCount();
    QSet<QString> seen;
    const auto meet = [&](const char* once, const char* ends) {
        const QString row = QString::number(t.bookmark()) + QChar(0) + readRow(t);
        require(!seen.contains(row), once, order);
        require(seen.size() < MaxSteps, ends, order);
        seen.insert(row);
    };
    for (t.first(); !t.eof(); t.next()) {
        meet("a walk forward meets a row once", "a walk forward ends");
        (void)t.recNo();
    }
    seen.clear();
    for (t.last(); !t.bof(); t.prior())
        meet("a walk backward meets a row once", "a walk backward ends");
    // As a view looks at it: rows by position, away from the cursor.
    const int shown = qMin(t.recordCount(), 300);
    for (int r = 1; r <= shown; ++r)
        for (int f = 0; f < t.fieldCount(); ++f)
            (void)t.valueAt(r, f);
}

void walkEveryOrder(Table& t) {
    walk(t, QStringLiteral("storage order"));
    const TableDefs defs = t.defs();
    for (const IndexDef& ix : defs.indexes) {
        t.setIndexName(ix.name);
        walk(t, ix.name);
    }
}

void openAndWalk(const QString& folder, const QString& name, Table::OpenMode mode) {
    Table t;
    t.setDatabaseName(folder);
    t.setTableName(name);
    t.setOpenMode(mode);
    try {
        t.readDefs();
        t.open();
        walkEveryOrder(t);
    } catch (const DbError& e) {
        require(!e.message().isEmpty(), "a store error says what is wrong");
    }
}

// A row of plain values in every field, posted, then the table walked again.
void appendRow(const QString& folder, const QString& name) {
    Table t;
    t.setDatabaseName(folder);
    t.setTableName(name);
    t.setOpenMode(Table::OpenMode::Exclusive);
    try {
        t.open();
        t.append();
        for (const FieldDef& f : t.defs().fields) {
            switch (f.type) {
            case FieldType::Integer:
            case FieldType::Boolean:
                t.setValue(f.name, 1);
                break;
            case FieldType::Date:
                t.setValue(f.name, QDate(2024, 2, 29));
                break;
            case FieldType::Text:
            case FieldType::Memo:
                t.setValue(f.name, QStringLiteral("x"));
                break;
            }
        }
        t.post();
        walkEveryOrder(t);
    } catch (const DbError& e) {
        require(!e.message().isEmpty(), "a store error says what is wrong");
    }
}

// Removes what an earlier input left beside its table, so every input starts alike.
void clearFolder(const QString& folder) {
    QDir dir(folder);
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(f);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::startApplication(argc, argv, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString folder = fuzz::scratchFolder();
    clearFolder(folder);
    const QString path = folder + QStringLiteral("/X.DAT");
    fuzz::writeBytes(path, bytes);

    for (Table::OpenMode mode :
         {Table::OpenMode::ReadOnly, Table::OpenMode::Shared, Table::OpenMode::Exclusive}) {
        openAndWalk(folder, QStringLiteral("X"), mode);
        require(fuzz::readBytes(path) == bytes, "opening a table never changes its file",
                QStringLiteral("open mode %1").arg(int(mode)));
    }
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    left.removeAll(QStringLiteral("X.DAT"));
    left.removeAll(QStringLiteral("X.IDX"));
    require(left.isEmpty(), "nothing but the table and its companion stays beside a closed table",
            left.join(QLatin1Char(' ')));

    // Writing is allowed to change the file: on a copy, so the input stays as it came.
    fuzz::writeBytes(folder + QStringLiteral("/W.DAT"), bytes);
    appendRow(folder, QStringLiteral("W"));
    return 0;
}
