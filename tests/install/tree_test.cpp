/*
 * Runs cmake --install of the build tree into a test folder twice and checks what lands there. The
 * first run must give exactly the expected files and folders, with the programs executable. A
 * schedule row and a company name are then written as a user would, and the second run over the
 * same prefix must leave both untouched. install() hands cmake's output back as a string, so a
 * failed run shows its reason in the assertion.
 */
#include "installedtree.h"
#include "store/table.h"
#include "testfolder.h"

#include "files.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace store = korvex::store;
namespace test = korvex::test;

namespace {

// Installs the build tree into prefix the way the README's run command does; returns
// cmake's output when that fails.
std::string install(const QString& prefix) {
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(KORVEX_CMAKE), {QStringLiteral("--install"), test::buildDir(),
                                               QStringLiteral("--prefix"), prefix});
    // The limit is in milliseconds, so five minutes. waitForFinished also returns false when cmake
    // could not be started.
    if (!cmake.waitForFinished(300000))
        return "cmake --install did not finish";
    // The exit code means nothing after a crash, so the exit status is checked first.
    if (cmake.exitStatus() != QProcess::NormalExit || cmake.exitCode() != 0)
        return cmake.readAll().toStdString();
    return {};
}

TEST(InstallTree, MakesTheApplicationFolderAndKeepsTheUsersDataWhenInstalledAgain) {
    test::TestFolder prefix;
    ASSERT_EQ(install(prefix.path()), "");

    QStringList expected =
        test::expectedDataTree(QDir(test::sourceDir()).filePath(QStringLiteral("data/lists")));
    expected << QStringLiteral("Korvex") << QStringLiteral("KorvexFileup")
             << QStringLiteral("korvex-calendar") << QStringLiteral("Help/")
             << QStringLiteral("Help/Korvex.hlp") << QStringLiteral("Help/Korvex.pdf");
    // The reports' fonts with their licences.
    expected << QStringLiteral("Fonts/");
    for (const char* font :
         {"LICENSE-Liberation.txt", "LICENSE-TeX-Gyre.txt", "LiberationSans-Bold.ttf",
          "LiberationSans-Regular.ttf", "texgyreschola-bold.otf", "texgyreschola-regular.otf"})
        expected << QStringLiteral("Fonts/") + QLatin1String(font);
    // The lists are compared position by position, and the names above were appended out of order.
    expected.sort();
    EXPECT_EQ(test::treeOf(prefix.path()), expected);
    for (const char* program : {"Korvex", "KorvexFileup", "korvex-calendar"})
        EXPECT_TRUE(QFileInfo(prefix.file(QLatin1String(program))).isExecutable()) << program;

    // The user's own data since: a schedule row and the company name.
    const QString schedule = prefix.file(QStringLiteral("Databases/Schedule.DAT"));
    {
        // The block ends the table's life before the file is read below for comparison.
        store::Table table;
        table.setTableName(schedule);
        table.open();
        table.append();
        table.setValue(QStringLiteral("Event"), QStringLiteral("Battery check"));
        table.post();
    }
    const QString ini = prefix.file(QStringLiteral("Databases/Korvex.ini"));
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Company]\r\nName=Acme Ltd\r\n\r\n");
    }
    // Taken after the row is posted; the second install must leave these same bytes.
    const QByteArray scheduleBefore = korvex::test::readFile(schedule);

    ASSERT_EQ(install(prefix.path()), "");

    EXPECT_EQ(test::treeOf(prefix.path()), expected);
    EXPECT_EQ(korvex::test::readFile(schedule), scheduleBefore);
    EXPECT_EQ(korvex::test::readFile(ini), "[Company]\r\nName=Acme Ltd\r\n\r\n");
    store::Table table;
    table.setTableName(schedule);
    table.open();
    ASSERT_EQ(table.recordCount(), 1);
    table.first();
    EXPECT_EQ(table.text(QStringLiteral("Event")), QStringLiteral("Battery check"));
}

} // namespace
