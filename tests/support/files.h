#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QMap>
#include <QString>

namespace korvex::test {

// Whole-file reads and writes for fixtures; a file that cannot be read gives empty bytes.
QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);

// Every entry below folder (hidden ones and sub folders included) with a digest of its bytes,
// by path relative to folder: two equal snapshots mean nothing was changed.
QMap<QString, QByteArray> snapshot(const QString& folder);

// Takes every write permission off a file or folder and gives the old ones back when it goes.
// The store reads the permission bits, so a test running as root is refused like a user.
class ReadOnlyPath {
public:
    explicit ReadOnlyPath(const QString& path);
    ~ReadOnlyPath();
    ReadOnlyPath(const ReadOnlyPath&) = delete;
    ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

private:
    QString m_path;
    QFileDevice::Permissions m_old;
};

} // namespace korvex::test
