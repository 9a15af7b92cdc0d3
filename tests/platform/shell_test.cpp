/*
 * Checks how programs and documents are started, first with a shell that records its calls and
 * then with the system's. The system tests mostly write small scripts into a temporary bin folder,
 * put it on PATH with PathGuard and have the shell start them by name. A started program runs on
 * its own, so a script reports through a file that the test waits for. A result of 32 or less
 * stands for a start that failed.
 */
#include "pathprograms.h"
#include "platform/systemshell.h"
#include "scriptedshell.h"
#include "testfolder.h"

#include <QDir>
#include <gtest/gtest.h>

using korvex::platform::Shell;
using korvex::platform::SystemShell;
using korvex::test::PathGuard;
using korvex::test::ScriptedShell;
using korvex::test::TestFolder;
using korvex::test::waitForFile;
using korvex::test::writeScript;

TEST(ScriptedShellTest, KnownNamesStartOthersAreNotFound) {
    ScriptedShell shell;
    shell.available = {QStringLiteral("Acrobat")};
    EXPECT_FALSE(Shell::started(shell.runProgram("Acrord32", "Korvex.pdf", "/help")));
    EXPECT_TRUE(Shell::started(shell.runProgram("Acrobat", "Korvex.pdf", "/help")));
    // The refused run is recorded as well, so the run of Acrobat is the second entry. Documents
    // are listed the same way, with or without a handler.
    ASSERT_EQ(shell.runs.size(), 2);
    EXPECT_EQ(shell.runs[1].folder, QStringLiteral("/help"));
    EXPECT_FALSE(Shell::started(shell.openDocument("/help/Korvex.pdf")));
    shell.documentHandler = true;
    EXPECT_TRUE(Shell::started(shell.openDocument("/help/Korvex.pdf")));
    EXPECT_EQ(shell.documents, (QStringList{"/help/Korvex.pdf", "/help/Korvex.pdf"}));
}

// Program, argument and folder of any length reach the started program whole.
TEST(SystemShellTest, StartsAProgramOnPathWithItsArgumentInItsFolder) {
    TestFolder folder;
    const QString bin = folder.mkdir(QStringLiteral("bin"));
    // One name has 132 characters, within the 255 that common file systems allow, and two of them
    // nested make 265 on top of the temporary folder's path.
    const QString longName = QString(120, QLatin1Char('w')) + QStringLiteral(" with blanks");
    const QString work = folder.mkdir(longName + QLatin1Char('/') + longName);
    const QString out = folder.file(QStringLiteral("out.txt"));
    const QString program = QStringLiteral("korvex-test-") + QString(110, QLatin1Char('p'));
    // The script reports its folder, its number of arguments and the first argument. It writes to
    // a .tmp file and renames it at the end, so the awaited file appears complete or not at all.
    ASSERT_TRUE(
        writeScript(bin + QLatin1Char('/') + program,
                    QStringLiteral("pwd > \"%1.tmp\"; printf '%s\\n' \"$#\" \"$1\" >> \"%1.tmp\"; "
                                   "mv \"%1.tmp\" \"%1\"\n")
                        .arg(out)
                        .toUtf8()));
    PathGuard path(bin);
    // Blanks, quotes and $HOME would be split or expanded if a command shell read the argument on
    // the way.
    const QString argument = QString(150, QLatin1Char('a')) + QStringLiteral(" \"quoted\" $HOME");
    SystemShell shell;
    EXPECT_TRUE(Shell::started(shell.runProgram(program, argument, work)));
    const QStringList lines = waitForFile(out).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    // Canonical paths are compared because pwd may spell the folder differently where symbolic
    // links are involved.
    EXPECT_EQ(QDir(lines[0]).canonicalPath(), QDir(work).canonicalPath());
    EXPECT_EQ(lines[1], QStringLiteral("1"));
    EXPECT_EQ(lines[2], argument);
}

TEST(SystemShellTest, NothingStartsForAMissingProgramOrFolder) {
    TestFolder folder;
    SystemShell shell;
    EXPECT_LE(shell.runProgram(QStringLiteral("korvex-no-such-program"), {}, folder.path()), 32);
    // The program is an ordinary one here, so that the missing folder is what stops the start. The
    // next call has a good folder but an empty program name.
    EXPECT_LE(shell.runProgram(QStringLiteral("sh"), {}, folder.file(QStringLiteral("gone"))), 32);
    EXPECT_LE(shell.runProgram(QString(), {}, folder.path()), 32);
}

// A reader's name is a program's name like any other: without such a program nothing starts,
// so the caller can try the next reader.
TEST(SystemShellTest, AReaderNameWithoutSuchAProgramStartsNothing) {
    TestFolder folder;
    const QString bin = folder.mkdir(QStringLiteral("bin"));
    const QString help = folder.mkdir(QStringLiteral("Help"));
    // A desktop handler that would succeed is put on PATH, so falling back to it would show up as
    // a successful start.
    ASSERT_TRUE(writeScript(bin + QStringLiteral("/xdg-open"), "exit 0\n"));
    PathGuard path(bin, false);
    SystemShell shell;
    EXPECT_LE(shell.runProgram(QStringLiteral("Acrord32"), QStringLiteral("Korvex.pdf"), help), 32);
}

TEST(SystemShellTest, ADocumentOpensWithTheDesktopHandler) {
    TestFolder folder;
    const QString bin = folder.mkdir(QStringLiteral("bin"));
    const QString help = folder.mkdir(QStringLiteral("Help"));
    const QString out = folder.file(QStringLiteral("opened.txt"));
    ASSERT_TRUE(
        writeScript(bin + QStringLiteral("/xdg-open"),
                    QStringLiteral("printf '%s\\n' \"$1\" > \"%1.tmp\"; mv \"%1.tmp\" \"%1\"\n")
                        .arg(out)
                        .toUtf8()));
    PathGuard path(bin);
    SystemShell shell;
    EXPECT_TRUE(Shell::started(shell.openDocument(help + QStringLiteral("/Korvex.pdf"))));
    EXPECT_EQ(waitForFile(out), help + QStringLiteral("/Korvex.pdf"));
}

TEST(SystemShellTest, AReaderOnPathIsPreferredToTheDesktopHandler) {
    TestFolder folder;
    const QString bin = folder.mkdir(QStringLiteral("bin"));
    const QString out = folder.file(QStringLiteral("which.txt"));
    // Both scripts write to the same file, each its own word, so the content tells which of them
    // was started.
    writeScript(
        bin + QStringLiteral("/Acrobat"),
        QStringLiteral("echo acrobat > \"%1.tmp\"; mv \"%1.tmp\" \"%1\"\n").arg(out).toUtf8());
    writeScript(
        bin + QStringLiteral("/xdg-open"),
        QStringLiteral("echo desktop > \"%1.tmp\"; mv \"%1.tmp\" \"%1\"\n").arg(out).toUtf8());
    PathGuard path(bin);
    SystemShell shell;
    EXPECT_TRUE(Shell::started(
        shell.runProgram(QStringLiteral("Acrobat"), QStringLiteral("Korvex.pdf"), folder.path())));
    EXPECT_EQ(waitForFile(out), QStringLiteral("acrobat"));
}
