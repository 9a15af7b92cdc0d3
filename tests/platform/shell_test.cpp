#include "platform/systemshell.h"
#include "scriptedshell.h"
#include "testfolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

using korvex::platform::Shell;
using korvex::platform::SystemShell;
using korvex::test::ScriptedShell;
using korvex::test::TestFolder;

namespace {

void writeScript(const QString& path, const QByteArray& body) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

// Waits for a started program to leave its file behind.
QString waitForFile(const QString& path) {
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QThread::msleep(20);
    QThread::msleep(50);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// A PATH of only the given folder plus the system's, restored afterwards.
class PathGuard {
public:
    explicit PathGuard(const QString& folder, bool keepSystem = true) : m_old(qgetenv("PATH")) {
        qputenv("PATH", (folder + (keepSystem ? ":" + QString::fromLocal8Bit(m_old) : QString()))
                            .toLocal8Bit());
    }
    ~PathGuard() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};

} // namespace

TEST(ScriptedShellTest, KnownNamesStartOthersAreNotFound) {
    ScriptedShell shell;
    shell.available = {QStringLiteral("Acrobat")};
    EXPECT_FALSE(Shell::started(shell.runProgram("Acrord32", "Korvex.pdf", "/help")));
    EXPECT_TRUE(Shell::started(shell.runProgram("Acrobat", "Korvex.pdf", "/help")));
    ASSERT_EQ(shell.runs.size(), 2);
    EXPECT_EQ(shell.runs[1].folder, QStringLiteral("/help"));
}

// Program, argument and folder of any length reach the started program whole.
TEST(SystemShellTest, StartsAProgramOnPathWithItsArgumentInItsFolder) {
    TestFolder folder;
    const QString bin = folder.mkdir(QStringLiteral("bin"));
    const QString longName = QString(120, QLatin1Char('w')) + QStringLiteral(" with blanks");
    const QString work = folder.mkdir(longName + QLatin1Char('/') + longName);
    const QString out = folder.file(QStringLiteral("out.txt"));
    const QString program = QStringLiteral("korvex-test-") + QString(110, QLatin1Char('p'));
    writeScript(bin + QLatin1Char('/') + program,
                QStringLiteral("pwd > \"%1.tmp\"; printf '%s\\n' \"$#\" \"$1\" >> \"%1.tmp\"; "
                               "mv \"%1.tmp\" \"%1\"\n")
                    .arg(out)
                    .toUtf8());
    PathGuard path(bin);
    const QString argument = QString(150, QLatin1Char('a')) + QStringLiteral(" \"quoted\" $HOME");
    SystemShell shell;
    EXPECT_TRUE(Shell::started(shell.runProgram(program, argument, work)));
    const QStringList lines = waitForFile(out).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(QDir(lines[0]).canonicalPath(), QDir(work).canonicalPath());
    EXPECT_EQ(lines[1], QStringLiteral("1"));
    EXPECT_EQ(lines[2], argument);
}

TEST(SystemShellTest, NothingStartsForAMissingProgramOrFolder) {
    TestFolder folder;
    SystemShell shell;
    EXPECT_LE(shell.runProgram(QStringLiteral("korvex-no-such-program"), {}, folder.path()), 32);
    EXPECT_LE(shell.runProgram(QStringLiteral("sh"), {}, folder.file(QStringLiteral("gone"))), 32);
    EXPECT_LE(shell.runProgram(QString(), {}, folder.path()), 32);
}

// Without a program of that name, a PDF reader name opens the document with the desktop's
// handler.
TEST(SystemShellTest, PdfReaderNamesFallBackToTheDesktopHandler) {
    TestFolder folder;
    const QString bin = folder.mkdir(QStringLiteral("bin"));
    const QString help = folder.mkdir(QStringLiteral("Help"));
    const QString out = folder.file(QStringLiteral("opened.txt"));
    writeScript(bin + QStringLiteral("/xdg-open"),
                QStringLiteral("printf '%s\\n' \"$1\" > \"%1.tmp\"; mv \"%1.tmp\" \"%1\"\n")
                    .arg(out)
                    .toUtf8());
    PathGuard path(bin);
    SystemShell shell;
    EXPECT_TRUE(Shell::started(
        shell.runProgram(QStringLiteral("Acrord32"), QStringLiteral("Korvex.pdf"), help)));
    EXPECT_EQ(waitForFile(out), help + QStringLiteral("/Korvex.pdf"));
    EXPECT_LE(
        shell.runProgram(QStringLiteral("SomeOtherReader"), QStringLiteral("Korvex.pdf"), help),
        32);
}

TEST(SystemShellTest, AReaderOnPathIsPreferredToTheDesktopHandler) {
    TestFolder folder;
    const QString bin = folder.mkdir(QStringLiteral("bin"));
    const QString out = folder.file(QStringLiteral("which.txt"));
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
