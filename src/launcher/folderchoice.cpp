/*
 * Picks the folder to work in and judges whether it can be used. chooseFolder yields a clean path
 * without testing the one given, folderState inspects a path and creates nothing, and stateMessage
 * words the refusal. The last folder lives in settings that the caller owns.
 */
#include "folderchoice.h"

#include "store/files.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace korvex::launcher {

namespace {

const QString LastFolderKey = QStringLiteral("LastFolder");

// A folder marked read-only is refused also where the user could write it anyway (root), as
// the programs refuse it.
bool writable(const QFileInfo& info) {
    // One write bit of the three is enough, but isWritable() must agree: mode 0555 fails for root
    // too.
    constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return (info.permissions() & anyWrite) && info.isWritable();
}

} // namespace

FolderChoice chooseFolder(const QString& given, const QString& lastUsed, const QString& home,
                          const QString& currentFolder) {
    // From /home/a, "work" becomes /home/a/work; an absolute path ignores currentFolder.
    if (!given.isEmpty())
        return {QDir::cleanPath(QDir(currentFolder).absoluteFilePath(given)), FolderSource::Given};
    // A remembered folder that has since gone is passed over for the default.
    if (!lastUsed.isEmpty() && QDir::isAbsolutePath(lastUsed) && QFileInfo(lastUsed).isDir())
        return {QDir::cleanPath(lastUsed), FolderSource::LastUsed};
    return {QDir::cleanPath(QDir(home).filePath(QStringLiteral("Korvex"))), FolderSource::Default};
}

FolderState folderState(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.exists()) {
        // Made below the nearest folder that is there, which must take it.
        QFileInfo parent(info.absolutePath());
        // For /a/b/c with only /a present this climbs from /a/b to /a. The root check ends the
        // climb where the parent would be the root again.
        while (!parent.exists() && !parent.isRoot())
            parent = QFileInfo(parent.absolutePath());
        if (!parent.isDir())
            return FolderState::NotAFolder;
        return writable(parent) ? FolderState::ToMake : FolderState::ReadOnly;
    }
    if (!info.isDir())
        return FolderState::NotAFolder;
    // Found in any letter case, as the programs find it.
    const QFileInfo databases(store::resolveFile(folder, QStringLiteral("Databases")));
    if (databases.exists()) {
        if (!databases.isDir())
            return FolderState::NotAFolder;
        // Once Databases exists, it alone decides; the folder around it may be read-only.
        return writable(databases) ? FolderState::Ready : FolderState::ReadOnly;
    }
    // Databases has still to be made in here, so the folder itself must be writable.
    return writable(info) ? FolderState::ToMake : FolderState::ReadOnly;
}

QString stateMessage(const QString& folder, FolderState state) {
    const QString native = QDir::toNativeSeparators(folder);
    switch (state) {
    case FolderState::NotAFolder:
        return QStringLiteral("Korvex cannot work in %1: it is not a folder.").arg(native);
    case FolderState::ReadOnly:
        return QStringLiteral("Korvex cannot work in %1: the folder cannot be written.\n"
                              "Give a folder you may write in: korvex FOLDER")
            .arg(native);
    // Both can be worked with, so the text stays empty.
    case FolderState::Ready:
    case FolderState::ToMake:
        break;
    }
    return {};
}

QString lastFolder(const QSettings& settings) {
    return settings.value(LastFolderKey).toString();
}

void rememberFolder(QSettings& settings, const QString& folder) {
    settings.setValue(LastFolderKey, folder);
    // Written at once rather than whenever QSettings next does it.
    settings.sync();
}

} // namespace korvex::launcher
