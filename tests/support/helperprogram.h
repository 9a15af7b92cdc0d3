#pragma once

// What the helper programs share: the programs the tests start as another instance, which talk
// to their test a line at a time on standard output and input.

#include "store/errors.h"

#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

namespace korvex::test {

// A line to the test, at once.
inline void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Waits for the test's next line.
inline void waitForLine() {
    std::string line;
    std::getline(std::cin, line);
}

// The main of a helper program without windows: run gets the arguments after the program's
// name. A store error ends the program with "ERROR code message" said; with waitAfterError once
// the test has answered it, so the test can look at the files while the program still runs.
inline int helperMain(int argc, char** argv, const std::function<int(const QStringList&)>& run,
                      bool waitAfterError = false) {
    QCoreApplication app(argc, argv);
    try {
        return run(QCoreApplication::arguments().mid(1));
    } catch (const store::DbError& e) {
        say(QStringLiteral("ERROR %1 %2").arg(QString::number(e.code()), e.message()));
        if (waitAfterError)
            waitForLine();
        return 1;
    }
}

} // namespace korvex::test
