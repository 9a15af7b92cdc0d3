// Text of any content in a checklist's fields (control characters, thousands of characters,
// bytes that are not UTF-8): posted through a table handle it reads back as stored or is
// refused as too long; written into the file by another program it is read as best it can
// be; either way the checklist print makes and paints its pages.
//
// Input: a flag byte (bit 0: repeat the Check text and the raw bytes to 10,000 characters),
// then the Object and Check texts and raw bytes, as FuzzedDataProvider splits them.

#include "fuzzsupport.h"
#include "reportpaint.h"

#include "checklists/checklistreports.h"
#include "store/errors.h"
#include "store/table.h"

#include <QImage>
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

using namespace korvex;
using korvex::fuzz::require;
using store::Table;

namespace {

const QString Object = QStringLiteral("Object");
const QString Check = QStringLiteral("Check");
constexpr int LongText = 10000;

// The longest start of text that a field of size characters takes, never ending inside a
// pair of UTF-16 halves.
QString cut(QString text, int size) {
    text.truncate(size);
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

// Sets a text field: refused as too long exactly when it is, and then set to what fits.
// Returns what the field now holds.
QString setText(Table& t, const QString& field, const QString& text) {
    const int size = t.defs().fields[t.defs().fieldIndex(field)].size;
    try {
        t.setValue(field, text);
        require(text.size() <= size, "a text longer than its field is refused", field);
        return text;
    } catch (const store::DbError& e) {
        require(e.code() == store::ErrorCode::InvalidValue && text.size() > size,
                "only a text longer than its field is refused", e.message());
    }
    const QString fits = cut(text, size);
    t.setValue(field, fits);
    return fits;
}

void insertRaw(const QString& path, int key, const std::string& bytes, bool asBlob) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO korvex_rows(\"Key\",\"Object\",\"Check\") VALUES(?,?,?)",
                       -1, &st, nullptr);
    require(st != nullptr, "a raw row can be written", QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_bind_int(st, 1, key);
    for (int i : {2, 3}) {
        if (asBlob)
            sqlite3_bind_blob(st, i, bytes.data(), int(bytes.size()), SQLITE_STATIC);
        else
            sqlite3_bind_text(st, i, bytes.data(), int(bytes.size()), SQLITE_STATIC);
    }
    require(sqlite3_step(st) == SQLITE_DONE, "a raw row is written",
            QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_finalize(st);
    sqlite3_close(db);
}

QString logoFolder(const QString& folder) {
    static const bool written = [&] {
        QImage logo(8, 4, QImage::Format_RGB32);
        logo.fill(Qt::red);
        return logo.save(folder + QStringLiteral("/Logo.bmp"), "BMP");
    }();
    require(written, "the logo is written");
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::startApplication(argc, argv, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const uint8_t flags = input.ConsumeIntegral<uint8_t>();
    const QString object = QString::fromStdString(input.ConsumeRandomLengthString());
    QString check = QString::fromStdString(input.ConsumeRandomLengthString());
    std::string raw = input.ConsumeRemainingBytesAsString();
    if (flags & 1) {
        while (!check.isEmpty() && check.size() < LongText)
            check += check;
        while (!raw.empty() && raw.size() < size_t(LongText))
            raw += raw;
    }
    // Every byte as a character of its own: all control characters and none left out.
    const QString latin1 = QString::fromLatin1(raw.data(), qsizetype(raw.size()));

    const QString folder = fuzz::scratchFolder();
    const QString list = fuzz::checklistFile(folder);
    QStringList stored;
    {
        Table t;
        t.setTableName(list);
        t.setOpenMode(Table::OpenMode::Exclusive);
        t.open();
        t.emptyTable();
        const QList<QPair<QString, QString>> rows{{object, check}, {latin1, latin1}};
        for (int r = 0; r < rows.size(); ++r) {
            t.append();
            t.setValue(QStringLiteral("Key"), r + 1);
            stored << setText(t, Object, rows[r].first) << setText(t, Check, rows[r].second);
            t.post();
        }
        t.setIndexName(QStringLiteral("L"));
        QStringList read;
        for (t.first(); !t.eof(); t.next())
            read << t.text(Object) << t.text(Check);
        require(read == stored, "posted text reads back as it was stored",
                stored.join(QLatin1Char('|')) + QStringLiteral("\n") + read.join(QLatin1Char('|')));
    }
    insertRaw(list, 3, raw, false);
    insertRaw(list, 4, raw, true);

    const report::HeaderInputs header{QStringLiteral("Acme"), logoFolder(folder),
                                      QDate(2024, 3, 5)};
    checklists::PrintError error;
    auto print = checklists::checklistPrint(list, header, error);
    require(print != nullptr, "a list of any text prints", error.message);
    require(fuzz::generateAndPaint(print->qrListUt) >= 1, "a print has pages");
    return 0;
}
