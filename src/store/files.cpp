#include "store/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace korvex::store {

bool isMemoryName(const QString& databaseName) {
    return databaseName.compare(MemoryDatabase, Qt::CaseInsensitive) == 0;
}

QString resolveFile(const QString& folder, const QString& name) {
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return exact;
}

QStringList tableFiles(const QString& folder) {
    QStringList out;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return out;
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& e : entries)
        if (e.endsWith(QLatin1String(".DAT"), Qt::CaseInsensitive))
            out << dir.filePath(e);
    return out;
}

QString listName(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    if (name.size() < 4)
        return name;
    return name.left(name.size() - 4);
}

QString companionPath(const QString& datPath) {
    const QFileInfo fi(datPath);
    const QString stem = fi.fileName().left(fi.fileName().size() - 4);
    return resolveFile(fi.absolutePath(), stem + QStringLiteral(".IDX"));
}

bool isReadOnlyPath(const QString& path) {
    const QFileInfo fi(path);
    if (!fi.exists())
        return false;
    return !(fi.permissions() & QFileDevice::WriteOwner);
}

std::filesystem::path nativePath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace korvex::store
