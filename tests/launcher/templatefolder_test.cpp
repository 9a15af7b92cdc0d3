#include "files.h"
#include "launcher/launcherror.h"
#include "launcher/templatefolder.h"
#include "testfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QUuid>
#include <gtest/gtest.h>

using namespace korvex::launcher;
using korvex::test::readFile;
using korvex::test::snapshot;
using korvex::test::TestFolder;
using korvex::test::writeFile;

namespace {

// A small template as the package carries one: tables (binary, with NUL bytes and line ends
// that must come through unchanged), the settings file, the logo and lists in folders whose
// names hold a space.
class TemplateFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"Databases", "Lists/Standardlists", "Lists/Source lists"})
            templ.mkdir(QString::fromUtf8(sub));
        files = {
            {QStringLiteral("Databases/Schedule.DAT"), QByteArray("SQLite\0\1\2\r\n\x80\xff", 14)},
            {QStringLiteral("Databases/Schedule.IDX"), QByteArray()},
            {QStringLiteral("Databases/Korvex.ini"), QByteArray("[Company]\r\n\r\n")},
            {QStringLiteral("Databases/Logo.bmp"), QByteArray("BM\0\0\x10", 5)},
            {QStringLiteral("Lists/Standardlists/Fire doors.DAT"), QByteArray("list\0one", 8)},
            {QStringLiteral("Lists/Source lists/Batteries.DAT"), QByteArray("source")},
        };
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            ASSERT_TRUE(writeFile(templ.file(it.key()), it.value()));
    }

    // Every entry below folder as a sorted list of relative paths, folders ending with '/'.
    static QStringList tree(const QString& folder) {
        QStringList entries;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info = it.nextFileInfo();
            entries.append(QDir(folder).relativeFilePath(info.filePath()) +
                           (info.isDir() ? QStringLiteral("/") : QString()));
        }
        entries.sort();
        return entries;
    }

    QStringList templateTreeWithIdentity() const {
        QStringList entries = tree(templ.path());
        entries.append(QStringLiteral("Databases/Calendar.id"));
        entries.sort();
        return entries;
    }

    TestFolder templ;
    TestFolder work;
    QMap<QString, QByteArray> files;
};

TEST_F(TemplateFolderTest, FirstStartMakesTheFolderByteForByteAndASecondChangesNothing) {
    const QString folder = work.file(QStringLiteral("home/ann/Korvex"));
    const QStringList made = makeFromTemplate(folder, templ.path());

    // The folder itself (and home/ann above it) are not in the list: only what is inside.
    EXPECT_EQ(made, templateTreeWithIdentity());
    EXPECT_EQ(tree(folder), templateTreeWithIdentity()) << "no temporary file may stay";
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        EXPECT_EQ(readFile(QDir(folder).filePath(it.key())), it.value()) << it.key().toStdString();
    // Readable by the colleagues a new file of the user is readable by, as on a shared folder.
    ASSERT_TRUE(writeFile(work.file(QStringLiteral("new file")), "x"));
    const auto newFileRights = QFile::permissions(work.file(QStringLiteral("new file")));
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        EXPECT_EQ(QFile::permissions(QDir(folder).filePath(it.key())), newFileRights)
            << it.key().toStdString();
    const QString identity = QString::fromLatin1(
        readFile(QDir(folder).filePath(QStringLiteral("Databases/Calendar.id"))).trimmed());
    EXPECT_FALSE(QUuid::fromString(identity).isNull()) << identity.toStdString();

    const auto before = snapshot(folder);
    EXPECT_EQ(makeFromTemplate(folder, templ.path()), QStringList());
    EXPECT_EQ(snapshot(folder), before);
}

TEST_F(TemplateFolderTest, EachFolderGetsItsOwnIdentity) {
    makeFromTemplate(work.file(QStringLiteral("a")), templ.path());
    makeFromTemplate(work.file(QStringLiteral("b")), templ.path());
    EXPECT_NE(readFile(work.file(QStringLiteral("a/Databases/Calendar.id"))),
              readFile(work.file(QStringLiteral("b/Databases/Calendar.id"))));
}

TEST_F(TemplateFolderTest, WhatIsThereIsNeverOverwritten) {
    // A folder that a user began by hand: the company data and a list of their own under a
    // template's name, and a file of theirs.
    work.mkdir(QStringLiteral("Databases"));
    work.mkdir(QStringLiteral("Lists/Standardlists"));
    ASSERT_TRUE(writeFile(work.file(QStringLiteral("Databases/Korvex.ini")),
                          "[Company]\r\nName=Acme Ltd\r\n"));
    ASSERT_TRUE(writeFile(work.file(QStringLiteral("Lists/Standardlists/Fire doors.DAT")), "mine"));
    ASSERT_TRUE(writeFile(work.file(QStringLiteral("notes.txt")), "notes"));

    const QStringList made = makeFromTemplate(work.path(), templ.path());

    EXPECT_FALSE(made.contains(QStringLiteral("Databases/Korvex.ini")));
    EXPECT_FALSE(made.contains(QStringLiteral("Lists/Standardlists/Fire doors.DAT")));
    EXPECT_TRUE(made.contains(QStringLiteral("Databases/Schedule.DAT")));
    EXPECT_EQ(readFile(work.file(QStringLiteral("Databases/Korvex.ini"))),
              "[Company]\r\nName=Acme Ltd\r\n");
    EXPECT_EQ(readFile(work.file(QStringLiteral("Lists/Standardlists/Fire doors.DAT"))), "mine");
    EXPECT_EQ(readFile(work.file(QStringLiteral("notes.txt"))), "notes");
    EXPECT_EQ(readFile(work.file(QStringLiteral("Lists/Source lists/Batteries.DAT"))), "source");
}

TEST_F(TemplateFolderTest, AFailureTakesBackWhatWasMadeAndSaysWhy) {
    // Lists stands as a file, so its folders cannot be made after Databases was filled.
    ASSERT_TRUE(writeFile(work.file(QStringLiteral("Lists")), "in the way"));
    const auto before = snapshot(work.path());
    try {
        makeFromTemplate(work.path(), templ.path());
        FAIL() << "the folder was made";
    } catch (const LaunchError& e) {
        EXPECT_TRUE(e.message.contains(work.file(QStringLiteral("Lists"))))
            << e.message.toStdString();
    }
    EXPECT_EQ(snapshot(work.path()), before);
}

TEST_F(TemplateFolderTest, AMissingTemplateMakesNothing) {
    const QString folder = work.file(QStringLiteral("Korvex"));
    EXPECT_THROW(makeFromTemplate(folder, work.file(QStringLiteral("no template"))), LaunchError);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

} // namespace
