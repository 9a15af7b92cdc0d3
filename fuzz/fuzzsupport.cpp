/*
 * Sets up the process for a fuzz target and handles its files. Failures meet in fail, which prints
 * the promise and aborts: scratchFolder and writeBytes call it themselves, while readBytes answers
 * an unreadable file with empty bytes.
 */
#include "fuzzsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace korvex::fuzz {

namespace {
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}
} // namespace

void startApplication(int* argc, char*** argv, bool gui) {
    qInstallMessageHandler(quiet);
    // Must come before the application is constructed, because QGuiApplication picks its platform
    // plugin then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never freed: the application must outlive every input the run tries.
    if (gui)
        new QGuiApplication(*argc, *argv);
    else
        new QCoreApplication(*argc, *argv);
}

QString scratchFolder() {
    // Made on the first call; later calls return the same path.
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        auto d = std::make_unique<QTemporaryDir>();
        if (!d->isValid())
            fail("a scratch folder can be made", d->errorString());
        return d;
    }();
    return dir->path();
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fail("the input can be written to a file", path);
}

void fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "\n*** broken promise: %s\n%s\n", what, qUtf8Printable(detail));
    // Flushed by hand, because abort need not flush open streams.
    std::fflush(stderr);
    std::abort();
}

} // namespace korvex::fuzz
