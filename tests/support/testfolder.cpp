/*
 * Makes temporary folders and locates the build and source trees, which the environment can name.
 */
#include "testfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace korvex::test {

TestFolder::TestFolder() {
    m_dir.setAutoRemove(true);
}

QString TestFolder::mkdir(const QString& name) const {
    const QString p = m_dir.filePath(name);
    // Succeeds for a folder that already exists, so asking for the same name twice is fine.
    QDir().mkpath(p);
    return p;
}

QString buildDir() {
    const QString env = qEnvironmentVariable("KORVEX_BUILD_DIR");
    return env.isEmpty() ? QCoreApplication::applicationDirPath() : env;
}

QString sourceDir() {
    // Empty when the variable is unset; unlike buildDir there is no fallback.
    return qEnvironmentVariable("KORVEX_SOURCE_DIR");
}

QString buildPath(const char* relative) {
    return QDir(buildDir()).filePath(QString::fromUtf8(relative));
}

} // namespace korvex::test
