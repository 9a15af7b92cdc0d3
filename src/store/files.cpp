/*
 * Turns table names into paths and back, and carries access rights to new files. Lookups go
 * through resolveFile(), which settles letter case against the folder's real entries, so a table
 * and its companion are found however they are spelled. buildingPath() and buildingName() are a
 * pair: the pattern in the second must accept whatever the first makes, or a build's files would
 * be listed as tables and missed by the cleaning of leftovers.
 */
#include "store/files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace korvex::store {

bool isMemoryName(const QString& databaseName) {
    return databaseName.compare(MemoryDatabase, Qt::CaseInsensitive) == 0;
}

QString resolveFile(const QString& folder, const QString& name) {
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    // Sorting by name fixes which entry wins when several differ from the wanted name only in
    // case.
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
    // A table still being built also ends in .DAT, so names that buildingName() recognises are
    // left out.
    for (const QString& e : entries)
        if (e.endsWith(QLatin1String(".DAT"), Qt::CaseInsensitive) && buildingName(e).isEmpty())
            out << dir.filePath(e);
    return out;
}

namespace {
// Bytes of a file name most file systems take, and the longest ending put after a building
// name (".DAT-journal").
constexpr int NameLimit = 255;
constexpr int LongestEnding = 12;
} // namespace

QString buildingPath(const QString& folder, const QString& baseName, qint64 pid,
                     const QString& token) {
    const QString tail =
        QStringLiteral(".creating-") + QString::number(pid) + QLatin1Char('-') + token;
    QString name = QLatin1Char('.') + baseName + tail;
    // The limit counts encoded bytes, not characters: up to 243 bytes the name stays as it is,
    // since 243 + 12 = 255. The tail is kept in the short form too, because the pattern in
    // buildingName() depends on it.
    if (QFile::encodeName(name).size() + LongestEnding > NameLimit)
        name = QLatin1Char('.') +
               QString::fromLatin1(
                   QCryptographicHash::hash(baseName.toUtf8(), QCryptographicHash::Sha1)
                       .toHex()
                       .left(16)) +
               tail;
    return QDir(folder).filePath(name);
}

QString buildingName(const QString& fileName) {
    // Names without a token are those of earlier versions.
    static const QRegularExpression pattern(
        QStringLiteral(
            "^(\\..*\\.creating-[0-9]{1,18}(-[0-9a-z]{1,16})?)(\\.DAT|\\.IDX)?(-journal)?$"),
        QRegularExpression::CaseInsensitiveOption);
    // For example, ".ORDERS.creating-412-k3f.DAT-journal" gives ".ORDERS.creating-412-k3f", the
    // same key as for the other files of that build.
    const QRegularExpressionMatch m = pattern.match(fileName);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString listName(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    // "ORDERS.DAT" gives "ORDERS"; a name of exactly four characters gives an empty string.
    if (name.size() < 4)
        return name;
    return name.left(name.size() - 4);
}

QString companionPath(const QString& datPath) {
    const QFileInfo fi(datPath);
    // Cuts four characters without looking at them, so datPath must end in .DAT in some letter
    // case.
    const QString stem = fi.fileName().left(fi.fileName().size() - 4);
    return resolveFile(fi.absolutePath(), stem + QStringLiteral(".IDX"));
}

bool isReadOnlyPath(const QString& path) {
    const QFileInfo fi(path);
    // A missing path does not count as read-only, so a caller about to create it can go on.
    if (!fi.exists())
        return false;
    return !(fi.permissions() & QFileDevice::WriteOwner);
}

native::Rights rightsFor(const QString& target) {
    return native::rightsFor(nativePath(target));
}

void giveRights(const QFileDevice& file, const native::Rights& rights) {
    native::giveRights(file.handle(), rights);
}

void giveRights(const QString& path, const native::Rights& rights) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        giveRights(file, rights);
}

// Off Windows this uses the same byte encoding as QFile, so native calls and Qt reach the same
// file.
std::filesystem::path nativePath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace korvex::store
