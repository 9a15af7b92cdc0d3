/*
 * Writes shell scripts, runs programs and collects the files they leave, with PATH swapped for a
 * scope. Child processes inherit that PATH.
 */
#include "pathprograms.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace korvex::test {

bool writeScript(const QString& path, const QByteArray& body) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("#!/bin/sh\n" + body);
    f.close();
    // Adds the execute bit to what creation under the umask gave: 0644 becomes 0744.
    return f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

int runProgram(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // Also false when the program could not be started, so that too gives -1, with stderr left
    // unchecked.
    if (!p.waitForFinished(60000))
        return -1;
    EXPECT_EQ(p.readAllStandardError(), QByteArray()) << program.toStdString();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString waitForFile(const QString& path) {
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QThread::msleep(20);
    // A file exists as soon as its writer opens it; the pause leaves time for the contents.
    QThread::msleep(50);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

PathGuard::PathGuard(const QString& folder, bool keepSystem) : m_old(qgetenv("PATH")) {
    qputenv(
        "PATH",
        (folder + (keepSystem ? ":" + QString::fromLocal8Bit(m_old) : QString())).toLocal8Bit());
}

PathGuard::~PathGuard() {
    qputenv("PATH", m_old);
}

} // namespace korvex::test
