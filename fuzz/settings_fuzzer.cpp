// The settings file: any bytes as "Korvex.ini" are read, written and read again to the same
// values, and company data of any text stored in it reads back as the file can hold it.
//
// Input: the file's bytes, then optionally a NUL byte and the eight company values to store,
// separated by NUL bytes.

#include "fuzzsupport.h"

#include "platform/companydata.h"
#include "platform/oneline.h"
#include "platform/settingsfile.h"

#include <QStringList>

using namespace korvex;
using namespace korvex::platform;
using korvex::fuzz::require;

namespace {

QString describe(const Company& c) {
    return companyValues(c).join(QStringLiteral(" | "));
}

bool sameCompany(const Company& a, const Company& b) {
    return companyValues(a) == companyValues(b);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::startApplication(argc, argv, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype nul = input.indexOf('\0');
    const QByteArray fileBytes = nul < 0 ? input : input.left(nul);
    QStringList newValues;
    if (nul >= 0)
        for (const QByteArray& v : input.mid(nul + 1).split('\0'))
            newValues << QString::fromUtf8(v);

    const QString path = fuzz::scratchFolder() + QStringLiteral("/Korvex.ini");
    fuzz::writeBytes(path, fileBytes);

    // Read, write, read again: the same file and the same values.
    SettingsFile first(path);
    const Company read = readCompany(first);
    require(first.save(), "a read file can be written back", first.errorString());
    SettingsFile again(path);
    require(again.serialized() == first.serialized(), "writing back keeps every line",
            QString::fromUtf8(first.serialized()) + QStringLiteral("\n---\n") +
                QString::fromUtf8(again.serialized()));
    require(sameCompany(readCompany(again), read), "writing back keeps the company values",
            describe(read) + QStringLiteral("\n") + describe(readCompany(again)));
    require(fuzz::readBytes(path) == again.serialized(), "what is written is what is read");

    if (nul < 0)
        return 0;
    // Company values of any text: stored on one line, read back as that line, trimmed like
    // every value the file holds.
    const Company typed = companyFromValues(newValues);
    writeCompany(again, typed);
    require(again.save(), "company data can be written", again.errorString());
    QStringList expected;
    for (const QString& v : companyValues(typed))
        expected << oneLine(v).trimmed();
    const Company stored = readCompany(SettingsFile(path));
    require(companyValues(stored) == expected, "stored company values read back",
            expected.join(QStringLiteral(" | ")) + QStringLiteral("\n") + describe(stored));
    return 0;
}
