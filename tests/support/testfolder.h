#pragma once

#include <QString>
#include <QTemporaryDir>

namespace korvex::test {

// A fresh folder for one test, removed afterwards.
class TestFolder {
public:
    TestFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // Makes a sub folder (and its parents) and returns its path.
    QString mkdir(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

// Folder of the build tree, for programs and files the tests need (screenshots go below it).
QString buildDir();
QString sourceDir();
// A file of the build tree named relative to it, as the test programs get the programs they
// start (korvex_define_build_path).
QString buildPath(const char* relative);

} // namespace korvex::test
