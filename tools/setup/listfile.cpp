/*
 * Reads a tab-separated text file into columns and rows, taking the first line that is neither
 * blank nor a comment as the header and checking each later row against it.
 */
#include "listfile.h"

#include "setuperror.h"

#include <QFile>

namespace korvex::setup {

ListFile readListFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SetupError{QStringLiteral("Cannot read %1: %2").arg(path, file.errorString())};
    ListFile list;
    list.path = path;
    // A final line end yields one more, empty line, which is skipped below.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A line of tabs alone counts as blank. A '#' after leading spaces does not start a
        // comment.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QStringList fields = line.split(QLatin1Char('\t'));
        for (QString& field : fields)
            field = field.trimmed();
        if (list.columns.isEmpty()) {
            list.columns = fields;
            continue;
        }
        // Also guarantees that every row can be indexed by column number. i counts skipped lines
        // too, so i + 1 is the line an editor shows.
        if (fields.size() != list.columns.size())
            throw SetupError{QStringLiteral("%1, line %2: %3 fields where the header names %4")
                                 .arg(path)
                                 .arg(i + 1)
                                 .arg(fields.size())
                                 .arg(list.columns.size())};
        list.rows.append(fields);
        list.lineNumbers.append(i + 1);
    }
    if (list.columns.isEmpty())
        throw SetupError{QStringLiteral("%1: no header line naming the columns").arg(path)};
    return list;
}

} // namespace korvex::setup
