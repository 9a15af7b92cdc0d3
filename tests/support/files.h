#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace korvex::test {

// Whole-file reads and writes for fixtures; a file that cannot be read gives empty bytes.
QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);

// Every entry below folder (hidden ones and sub folders included) with a digest of its bytes,
// by path relative to folder: two equal snapshots mean nothing was changed.
QMap<QString, QByteArray> snapshot(const QString& folder);

} // namespace korvex::test
