// Any bytes as the company logo "Logo.bmp": the checklist print says why it cannot use the
// file, naming it, or prints with the picture; never anything else.
//
// Input: the bytes of Logo.bmp.

#include "fuzzsupport.h"
#include "reportpaint.h"

#include "checklists/checklistreports.h"
#include "report/reportheader.h"
#include "store/table.h"

#include <QDir>

using namespace korvex;
using korvex::fuzz::require;

namespace {

// A one-item list to print under the logo, made once.
QString listFile(const QString& folder) {
    // Built on the first call only, so a different folder passed later would be ignored;
    // scratchFolder returns the same one each time. The exclusive handle is local to the lambda
    // and gone before the path is used for printing.
    static const QString path = [&] {
        const QString p = fuzz::checklistFile(folder);
        store::Table t;
        t.setTableName(p);
        t.setOpenMode(store::Table::OpenMode::Exclusive);
        t.open();
        t.append();
        t.setValue(QStringLiteral("Key"), 1);
        t.setValue(QStringLiteral("Object"), QStringLiteral("Pump"));
        t.setValue(QStringLiteral("Check"), QStringLiteral("Leaks"));
        t.post();
        return p;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::startApplication(argc, argv, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString folder = fuzz::scratchFolder();
    const QString list = listFile(folder);
    // Replaces the previous input's logo completely, so nothing of a longer earlier file is left
    // behind.
    fuzz::writeBytes(folder + QLatin1Char('/') + report::LogoFileName,
                     QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    QString error;
    const QImage logo = report::readLogo(folder, &error);
    // Comparing the two booleans with != demands exactly one of them: a picture with no error
    // text, or no picture with one.
    require(logo.isNull() != error.isEmpty(), "the logo is a picture or an error, never both",
            error);
    if (logo.isNull())
        require(error.contains(QDir::toNativeSeparators(report::logoPath(folder))),
                "the logo's error names the file", error);

    // Fixed values, so the logo is the only part of the print that changes between inputs.
    const report::HeaderInputs header{QStringLiteral("Acme"), folder, QDate(2024, 3, 5)};
    checklists::PrintError printError;
    auto print = checklists::checklistPrint(list, header, printError);
    if (logo.isNull()) {
        // checklistPrint reads the logo for itself, so its refusal must carry the very text that
        // readLogo gave above.
        require(!print && printError.kind == checklists::PrintError::Kind::Logo &&
                    printError.message == error,
                "a print without its logo stops with the logo's message", printError.message);
        return 0;
    }
    require(print != nullptr, "a print with a logo is made", printError.message);
    // Painting matters as well as counting: an odd picture may load and still cause trouble when
    // drawn.
    require(fuzz::generateAndPaint(print->qrListUt) == 1, "a one-item list prints on one page");
    return 0;
}
