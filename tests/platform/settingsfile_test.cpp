/*
 * Pins down how the settings file is read and rewritten, to the byte where the layout matters. The
 * fixture gives each of its tests a path in a new temporary folder, and no file is there until
 * write or save makes one. Tests put raw bytes in with write, change values through SettingsFile
 * or the company functions, call save, and fetch the raw bytes with read, so that the written form
 * is checked apart from the parser. The later tests turn to saves that must fail and leave the old
 * file whole, and to the access rights of saved files.
 */
#include "files.h"
#include "platform/companydata.h"
#include "platform/settingsfile.h"
#include "sharedfolders.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace korvex::platform;
using korvex::test::TestFolder;

namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    // Opened without text mode, so line ends reach the disk as given. A failing ASSERT_TRUE leaves
    // only this function: the calling test is marked as failed but goes on.
    void write(const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened gives the same empty array as an empty file.
    QByteArray read() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TestFolder folder;
    // Must stay below folder, which has to exist when this initialiser runs.
    QString path = folder.file(QStringLiteral("Korvex.ini"));
};

} // namespace

TEST_F(SettingsFileTest, SectionsAndKeysMatchWithoutCaseAndBlanksAreTrimmed) {
    write("[company]\r\n  name = Acme Ltd  \r\n");
    const SettingsFile settings(path);
    EXPECT_EQ(settings.value(QStringLiteral("Company"), QStringLiteral("Name")),
              QStringLiteral("Acme Ltd"));
    EXPECT_EQ(readCompany(settings).name, QStringLiteral("Acme Ltd"));
}

TEST_F(SettingsFileTest, TheValueIsTheTextAfterTheFirstEquals) {
    // The first Name belongs to no section and is not taken for the company's. "Name = a = b == c"
    // is cut at its first equals sign, which leaves "a = b == c". Phone is present but empty, so
    // its default "x" is not used. Fax is commented out here and set only in another section, so
    // its default is.
    write(
        "Name=before any section\n[Company]\nName = a = b == c\nPhone=\n;Fax=1\n[Other]\nFax=2\n");
    const SettingsFile settings(path);
    EXPECT_EQ(settings.value(QStringLiteral("COMPANY"), QStringLiteral("name")),
              QStringLiteral("a = b == c"));
    EXPECT_EQ(
        settings.value(QStringLiteral("Company"), QStringLiteral("Phone"), QStringLiteral("x")),
        QString());
    EXPECT_EQ(
        settings.value(QStringLiteral("Company"), QStringLiteral("Fax"), QStringLiteral("none")),
        QStringLiteral("none"));
}

// Nothing is written first, so the path names no file; reading it is no error and leaves each
// company value empty.
TEST_F(SettingsFileTest, MissingFileReadsAsEmpty) {
    const SettingsFile settings(path);
    const Company c = readCompany(settings);
    for (const QString& v : companyValues(c))
        EXPECT_TRUE(v.isEmpty());
}

// Keys present keep their place, missing ones follow in the order of the company keys, other
// sections survive, comments and blank lines go, every line ends in CR LF.
TEST_F(SettingsFileTest, RewriteKeepsOtherSectionsAndDropsComments) {
    // Zip and Name stay in their order but take the program's spelling, while the section header
    // keeps its own. "some note" has no equals sign and is carried over as it is. The six missing
    // keys follow it, empty apart from City.
    write("; made by hand\n[Printer]\nPort = LPT1\n\n[company]\nzip=123 45\nName=Acme\nsome note\n"
          "[Last]\n");
    SettingsFile settings(path);
    Company c = readCompany(settings);
    c.city = QStringLiteral("Springfield");
    writeCompany(settings, c);
    ASSERT_TRUE(settings.save()) << settings.errorString().toStdString();
    EXPECT_EQ(read(), QByteArray("[Printer]\r\nPort=LPT1\r\n\r\n"
                                 "[company]\r\nZip=123 45\r\nName=Acme\r\nsome note\r\n"
                                 "Address=\r\nCity=Springfield\r\nState=\r\nPhone=\r\nFax=\r\n"
                                 "Email=\r\n\r\n"
                                 "[Last]\r\n\r\n"));
}

TEST_F(SettingsFileTest, AMissingSectionIsAddedAtTheEnd) {
    write("[Printer]\r\nPort=LPT1\r\n");
    SettingsFile settings(path);
    settings.setValue(QStringLiteral("Company"), QStringLiteral("Name"),
                      QStringLiteral("  Ünïcode Åb  "));
    ASSERT_TRUE(settings.save());
    // The outer blanks are written out but trimmed on reading, so this value comes back shorter
    // than it was set.
    EXPECT_EQ(read(),
              QByteArray("[Printer]\r\nPort=LPT1\r\n\r\n[Company]\r\nName=  Ünïcode Åb  \r\n\r\n"));
    EXPECT_EQ(SettingsFile(path).value(QStringLiteral("Company"), QStringLiteral("Name")),
              QStringLiteral("Ünïcode Åb"));
}

// A line break in a value would cut it short and could start a key of its own.
TEST_F(SettingsFileTest, LineBreaksInAValueBecomeBlanks) {
    // CR LF together becomes one blank, and a lone CR or LF becomes one each, which gives "Acme
    // Fax=1 A B". Fax therefore stays part of the name, and the lookup at the end finds no key of
    // that name.
    SettingsFile settings(path);
    settings.setValue(QStringLiteral("Company"), QStringLiteral("Name"),
                      QStringLiteral("Acme\r\nFax=1\rA\nB"));
    ASSERT_TRUE(settings.save());
    EXPECT_EQ(read(), QByteArray("[Company]\r\nName=Acme Fax=1 A B\r\n\r\n"));
    const SettingsFile again(path);
    EXPECT_EQ(again.value(QStringLiteral("Company"), QStringLiteral("Name")),
              QStringLiteral("Acme Fax=1 A B"));
    EXPECT_EQ(again.value(QStringLiteral("Company"), QStringLiteral("Fax"), QStringLiteral("none")),
              QStringLiteral("none"));
}

TEST_F(SettingsFileTest, OldSingleByteFilesAreRead) {
    // The byte f6 followed by "p" is not valid UTF-8, so the reader has to fall back to the
    // single-byte code page, where it is "ö".
    write("[Company]\r\nName=K\xf6ping AB\r\n"); // windows-1252
    EXPECT_EQ(SettingsFile(path).value(QStringLiteral("Company"), QStringLiteral("Name")),
              QStringLiteral("Köping AB"));
}

TEST_F(SettingsFileTest, AReadOnlyFileIsNotWrittenAndSaysSo) {
    const QByteArray old = "[Company]\r\nName=Old\r\n";
    write(old);
    // Putting a new file in place of an old one needs rights on the folder, not on the old file,
    // so the system alone would not stop such a save; the file's own permissions have to be
    // respected.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    SettingsFile settings(path);
    settings.setValue(QStringLiteral("Company"), QStringLiteral("Name"), QStringLiteral("New"));
    EXPECT_FALSE(settings.save());
    EXPECT_TRUE(settings.errorString().contains(QStringLiteral("read-only")));
    EXPECT_EQ(read(), old);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// The file is written anew beside the old one, which a read-only folder does not allow to any
// user, root included.
TEST_F(SettingsFileTest, AReadOnlyFolderIsNotWrittenAndSaysSo) {
    const QByteArray old = "[Company]\r\nName=Old\r\n";
    write(old);
    SettingsFile settings(path);
    settings.setValue(QStringLiteral("Company"), QStringLiteral("Name"), QStringLiteral("New"));
    {
        // The folder is read-only just for this block. The value set before survives the failed
        // save, so the same object can save it once the guard is gone.
        const korvex::test::ReadOnlyPath readOnly(folder.path());
        EXPECT_FALSE(settings.save());
    }
    EXPECT_TRUE(settings.errorString().contains(QStringLiteral("read-only")));
    EXPECT_EQ(read(), old);
    EXPECT_TRUE(settings.save());
}

TEST_F(SettingsFileTest, AMissingFolderIsReported) {
    SettingsFile settings(folder.file(QStringLiteral("Databases/Korvex.ini")));
    settings.setValue(QStringLiteral("Company"), QStringLiteral("Name"), QStringLiteral("New"));
    EXPECT_FALSE(settings.save());
    EXPECT_FALSE(settings.errorString().isEmpty());
    // A failed save does not create the missing folder on the way.
    EXPECT_FALSE(QDir(folder.file(QStringLiteral("Databases"))).exists());
}

// Everyone who may write the folder may write the settings; a file written anew over another
// keeps the rights that one had.
TEST(SettingsFileRights, ANewFileGetsTheFoldersRightsAndARewrittenOneKeepsItsOwn) {
    TestFolder parent;
    // Runs the steps below once for each kind of shared folder; a failing ASSERT_TRUE ends only
    // the call for that kind.
    korvex::test::forEachSharedFolder(
        parent.path(), [](const korvex::test::SharedFolder& kind, const QString& folder) {
            const QString path = QDir(folder).filePath(QStringLiteral("Korvex.ini"));
            SettingsFile settings(path);
            settings.setValue(QStringLiteral("Company"), QStringLiteral("Name"),
                              QStringLiteral("Acme"));
            ASSERT_TRUE(settings.save()) << qPrintable(settings.errorString());
            korvex::test::expectFolderRights(path, kind);
            // Rights unlike the folder's are set between the two saves. If the second save applied
            // the folder's rights again, the last check would fail.
            korvex::test::giveOddRights(path);
            settings.setValue(QStringLiteral("Company"), QStringLiteral("Name"),
                              QStringLiteral("Acme Ltd"));
            ASSERT_TRUE(settings.save()) << qPrintable(settings.errorString());
            korvex::test::expectOddRights(path);
        });
}
