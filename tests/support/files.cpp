/*
 * Handles whole fixture files, fingerprints folder trees and takes write permission away for a
 * scope. The snapshot reads its files through the same reader the tests use, and keys them by
 * relative path in a sorted map.
 */
#include "files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace korvex::test {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Old contents are dropped first; a failed or short write gives a count other than the size, hence
// false.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir root(folder);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        // A raw SHA-256 digest has 32 bytes, so "dir" never equals one and a file replaced by a
        // folder shows.
        const QByteArray digest =
            info.isFile()
                ? QCryptographicHash::hash(readFile(info.filePath()), QCryptographicHash::Sha256)
                : QByteArray("dir");
        entries.insert(root.relativeFilePath(info.filePath()), digest);
    }
    return entries;
}

ReadOnlyPath::ReadOnlyPath(const QString& path) : m_path(path), m_old(QFile::permissions(path)) {
    QFile::setPermissions(m_path, m_old & ~(QFile::WriteOwner | QFile::WriteUser |
                                            QFile::WriteGroup | QFile::WriteOther));
}

ReadOnlyPath::~ReadOnlyPath() {
    QFile::setPermissions(m_path, m_old);
}

} // namespace korvex::test
