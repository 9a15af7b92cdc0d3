/*
 * Lists what an application folder holds and works out what it should hold, in the same form, so
 * that a test can compare the two lists with one equality check. The expected side is derived from
 * the text lists themselves, so a list added there is expected in the installation without a
 * change here. Both sides end folders with '/' and are sorted, and the comparison depends on that.
 */
#include "installedtree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace korvex::test {

QStringList treeOf(const QString& folder) {
    QStringList entries;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        QString entry = root.relativeFilePath(info.filePath());
        if (info.isDir())
            entry += QLatin1Char('/');
        entries.append(entry);
    }
    // QDirIterator promises no order.
    entries.sort();
    return entries;
}

// A missing folder gives an empty list and no error, so callers have to check the count
// themselves.
QStringList listSources(const QString& listsSource, const QString& kind) {
    QStringList paths;
    const QFileInfoList files = QDir(QDir(listsSource).filePath(kind))
                                    .entryInfoList({QStringLiteral("*.tsv")}, QDir::Files);
    for (const QFileInfo& file : files)
        paths.append(file.filePath());
    return paths;
}

QStringList expectedDataTree(const QString& listsSource) {
    QStringList entries = {QStringLiteral("Databases/"), QStringLiteral("Databases/Calendar.id"),
                           QStringLiteral("Databases/Korvex.ini"),
                           QStringLiteral("Databases/Logo.bmp"), QStringLiteral("Lists/")};
    // A table is always two files, the rows and their index.
    const auto table = [&entries](const QString& stem) {
        entries << stem + QStringLiteral(".DAT") << stem + QStringLiteral(".IDX");
    };
    for (const char* name : {"Schedule", "ScheduleTemp", "Glist"})
        table(QStringLiteral("Databases/") + QLatin1String(name));
    for (const QString& kind : {QStringLiteral("Standardlists"), QStringLiteral("Source lists")}) {
        entries << QStringLiteral("Lists/%1/").arg(kind);
        for (const QString& source : listSources(listsSource, kind))
            table(QStringLiteral("Lists/%1/%2").arg(kind, QFileInfo(source).completeBaseName()));
    }
    entries.sort();
    return entries;
}

ListText readListText(const QString& path) {
    ListText list;
    QFile file(path);
    // A file that cannot be opened gives no columns and no rows; callers see it when they check
    // the columns.
    if (!file.open(QIODevice::ReadOnly))
        return list;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Empty fields between two tabs are kept, so positions still match the header. Trimming
        // also takes off the '\r' of a Windows line end.
        QStringList fields = line.split(QLatin1Char('\t'));
        for (QString& field : fields)
            field = field.trimmed();
        if (list.columns.isEmpty())
            list.columns = fields;
        else
            list.rows.append(fields);
    }
    return list;
}

} // namespace korvex::test
