#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korvex::setup {

// A list kept as text: the first line names the columns, every further line is one row with
// its fields separated by tabs. Empty lines and lines beginning with '#' are skipped.
struct ListFile {
    QString path;
    QStringList columns;
    QList<QStringList> rows;
    QList<int> lineNumbers; // line of each row in the file, for messages
};

// Reads a UTF-8 list file. Throws SetupError for a missing file, a missing header or a row
// whose number of fields differs from the header's.
ListFile readListFile(const QString& path);

} // namespace korvex::setup
