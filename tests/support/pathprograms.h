#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korvex::test {

// Writes an executable shell script at path: "#!/bin/sh" and body.
bool writeScript(const QString& path, const QByteArray& body);

// Runs the program with args to its end (up to 60 s) and returns its exit code, -1 when it
// crashed or did not end; anything it wrote to stderr fails the test.
int runProgram(const QString& program, const QStringList& args);

// The contents of a file that a started program leaves behind, once it is there (up to 20 s),
// trimmed; empty when it never comes.
QString waitForFile(const QString& path);

// PATH set to folder (followed by the system's PATH unless keepSystem is false) for its
// lifetime, so the shell finds the test's programs there first.
class PathGuard {
public:
    explicit PathGuard(const QString& folder, bool keepSystem = true);
    ~PathGuard();
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;

private:
    QByteArray m_old;
};

} // namespace korvex::test
