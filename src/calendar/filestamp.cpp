/*
 * Collects the marks by which a file can be compared at two moments. tableStamp starts from the
 * result of fileStamp and adds up to eight header bytes and the state of the write-ahead log.
 */
#include "calendar/filestamp.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace korvex::calendar {

namespace {
// The file change counter and the version-valid-for number of an SQLite database header.
constexpr qint64 CounterOffset = 24;
constexpr qint64 VersionValidOffset = 92;
} // namespace

FileStamp fileStamp(const QString& path) {
    FileStamp stamp;
    const QFileInfo info(path);
    stamp.exists = info.exists();
    if (!stamp.exists)
        return stamp;
    stamp.size = info.size();
    stamp.modified = info.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
    return stamp;
}

FileStamp tableStamp(const QString& datPath) {
    FileStamp stamp = fileStamp(datPath);
    if (!stamp.exists)
        return stamp;
    QFile file(datPath);
    if (file.open(QIODevice::ReadOnly)) {
        if (file.seek(CounterOffset))
            stamp.counter = file.read(4);
        if (file.seek(VersionValidOffset))
            stamp.counter += file.read(4);
    }
    // Without a log beside the table both fields stay 0, so the appearance of one is enough to
    // change the stamp.
    const FileStamp wal = fileStamp(datPath + QStringLiteral("-wal"));
    stamp.walSize = wal.size;
    stamp.walModified = wal.modified;
    return stamp;
}

} // namespace korvex::calendar
