/*
 * Covers the version information that a program carries in an ELF section: encoding entries,
 * finding the section in a file and looking values up by path. One test makes the round trip in
 * memory; another has objcopy add the section to a copy of this test program and reads it back.
 * The others use files without a usable section, from a missing file to a damaged section table,
 * and expect no information.
 */
#include "platform/versioninfo.h"
#include "testfolder.h"

#include "files.h"
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using korvex::platform::readElfSection;
using korvex::platform::VersionInfo;
using korvex::test::TestFolder;

namespace {

// A copy of this test program with the given bytes added as the version section.
QString programWithSection(const TestFolder& folder, const QByteArray& section) {
    const QString objcopy = QStandardPaths::findExecutable(QStringLiteral("objcopy"));
    if (objcopy.isEmpty())
        return {};
    const QString data = folder.file(QStringLiteral("section.bin"));
    if (!korvex::test::writeFile(data, section))
        return {};
    const QString program = folder.file(QStringLiteral("program"));
    // Waits for objcopy to end. The result goes to a new file, as the running program itself must
    // stay unchanged; a start that fails or a crash gives a negative code and so an empty path.
    const int rc = QProcess::execute(
        objcopy, {QStringLiteral("--add-section"),
                  QStringLiteral("%1=%2").arg(QLatin1String(VersionInfo::SectionName), data),
                  QCoreApplication::applicationFilePath(), program});
    return rc == 0 ? program : QString();
}

} // namespace

TEST(VersionInfoTest, EncodedEntriesDecodeByPathIgnoringCase) {
    // The value "a=b" holds an equals sign of its own and must come back whole.
    const QByteArray bytes = VersionInfo::encode(
        {{QStringLiteral("\\VarFileInfo\\Translation"), QStringLiteral("040904E4")},
         {QStringLiteral("\\StringFileInfo\\040904E4\\FileVersion"), QStringLiteral("2.5.1")},
         {QStringLiteral("\\StringFileInfo\\040904E4\\Comments"), QStringLiteral("a=b")}});
    const VersionInfo info = VersionInfo::decode(bytes);
    EXPECT_EQ(info.value(QStringLiteral("\\varfileinfo\\TRANSLATION")), QStringLiteral("040904E4"));
    EXPECT_EQ(info.value(QStringLiteral("\\StringFileInfo\\040904E4\\FileVersion")),
              QStringLiteral("2.5.1"));
    EXPECT_EQ(info.value(QStringLiteral("\\StringFileInfo\\040904E4\\Comments")),
              QStringLiteral("a=b"));
    // An entry that was never encoded gives no value, which differs from an empty one.
    EXPECT_FALSE(info.value(QStringLiteral("\\StringFileInfo\\040904E4\\ProductName")));
}

TEST(VersionInfoTest, ReadsTheSectionOfAProgramFile) {
    TestFolder folder;
    const QByteArray section = VersionInfo::encode(
        {{QStringLiteral("\\VarFileInfo\\Translation"), QStringLiteral("040904E4")},
         {QStringLiteral("\\StringFileInfo\\040904E4\\LegalCopyright"), QStringLiteral("© Us")}});
    const QString program = programWithSection(folder, section);
    if (program.isEmpty())
        GTEST_SKIP() << "objcopy is not installed";
    // The raw bytes are compared before they are decoded, so a failure shows whether finding the
    // section or decoding it went wrong.
    EXPECT_EQ(readElfSection(program, VersionInfo::SectionName), section);
    const auto info = VersionInfo::read(program);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->value(QStringLiteral("\\StringFileInfo\\040904E4\\LegalCopyright")),
              QStringLiteral("© Us"));
}

TEST(VersionInfoTest, AProgramWithoutTheSectionHasNoInformation) {
    // Relies on the test program being built without the section, which also means that the one
    // found in the copy above came from objcopy.
    EXPECT_FALSE(VersionInfo::read(QCoreApplication::applicationFilePath()));
}

class VersionInfoForeignFile : public ::testing::TestWithParam<QByteArray> {};

// Missing, empty, foreign and damaged files give nothing and never crash.
TEST_P(VersionInfoForeignFile, HasNoInformation) {
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("Korvex"));
    // A null array stands for a missing file and creates none; an empty array that is not null
    // creates a file of zero bytes.
    if (!GetParam().isNull()) {
        ASSERT_TRUE(korvex::test::writeFile(path, GetParam()));
    }
    EXPECT_FALSE(VersionInfo::read(path));
}

// The first 4096 bytes keep the ELF header, while the section table it refers to usually lies near
// the end of the file and is cut off.
QByteArray truncatedProgram() {
    QFile self(QCoreApplication::applicationFilePath());
    if (!self.open(QIODevice::ReadOnly))
        return "x";
    return self.read(4096);
}

QByteArray elfWithWildSectionTable() {
    // 64 bytes are the whole header of a 64-bit ELF file. Filling the eight bytes of the table's
    // offset with ff gives the largest 64-bit number, so adding a size to it would wrap round.
    QByteArray bytes = truncatedProgram().left(64);
    for (int i = 0x28; i < 0x30; ++i)
        bytes[i] = '\xff'; // section table far beyond the end of the file
    return bytes;
}

// The ELF mark is written as two literals because E is a hex digit and would otherwise be read as
// part of the \x7f escape.
INSTANTIATE_TEST_SUITE_P(Files, VersionInfoForeignFile,
                         ::testing::Values(QByteArray(), QByteArray(""),
                                           QByteArray("MZ this is not a program"),
                                           QByteArray("\x7f"
                                                      "ELF"),
                                           truncatedProgram(), elfWithWildSectionTable()));
