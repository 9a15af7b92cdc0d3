#pragma once

#include <QByteArray>
#include <QString>

namespace korvex::calendar {

// What tells cheaply whether a file has changed: its size and modification time and, for a
// table's .DAT, the change counter that SQLite raises in the file's header with every
// committed change (and the size and time of a write-ahead log beside it).
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modified = 0; // milliseconds since the epoch
    QByteArray counter;
    qint64 walSize = 0;
    qint64 walModified = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of a plain file: existence, size, time.
FileStamp fileStamp(const QString& path);

// The stamp of a table's .DAT. It reads the header through a file handle of its own, and
// closing that handle would drop SQLite's locks on the file in this process: call it only
// while this process has no handle open on the table.
FileStamp tableStamp(const QString& datPath);

} // namespace korvex::calendar
