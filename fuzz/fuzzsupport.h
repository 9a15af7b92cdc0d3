#pragma once

// What every fuzz target shares: the Qt application it runs in, a folder of its own for the
// files it makes, whole-file reads and writes, and the way a broken promise stops the run.

#include <QByteArray>
#include <QString>

namespace korvex::fuzz {

// Starts the Qt application once (a GUI one on the offscreen platform when gui is set, for
// fonts and pictures; else a core one) and quiets Qt's messages, which would only slow the run.
void startApplication(int* argc, char*** argv, bool gui);

// A folder that lives as long as the process and is removed at its end.
QString scratchFolder();

QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

// Reports a broken promise with what was expected and stops, so libFuzzer keeps the input.
[[noreturn]] void fail(const char* what, const QString& detail = {});

// Checks a promise; fails with what when it does not hold.
inline void require(bool holds, const char* what, const QString& detail = {}) {
    if (!holds)
        fail(what, detail);
}

} // namespace korvex::fuzz
