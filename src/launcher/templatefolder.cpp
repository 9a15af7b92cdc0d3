/*
 * Fills an application folder from a template tree and takes back its own work when a step throws.
 * makeFromTemplate lists the template's entries, sorts them and hands each to makeFolder or
 * copyFile, which note in a shared Made what they really created. The calendar identity comes
 * after the copying, and only then is Made told to keep. Until that call, leaving by an exception
 * makes Made's destructor delete the noted paths.
 */
#include "templatefolder.h"

#include "calendar/calendarerror.h"
#include "calendar/folderidentity.h"
#include "launcherror.h"
#include "store/files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace korvex::launcher {

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// What one run made, removed again (files first, then folders, deepest first) when it fails.
class Made {
public:
    explicit Made(const QString& root) : m_root(root) {}
    ~Made() {
        if (m_kept)
            return;
        for (auto it = m_files.crbegin(); it != m_files.crend(); ++it)
            QFile::remove(*it);
        // rmdir takes only an empty folder, so the files must be gone first, and a folder in which
        // somebody else has put something meanwhile stays.
        for (auto it = m_folders.crbegin(); it != m_folders.crend(); ++it)
            QDir().rmdir(*it);
    }
    Made(const Made&) = delete;
    Made& operator=(const Made&) = delete;

    void folder(const QString& path) { m_folders.append(path); }
    void file(const QString& path) { m_files.append(path); }
    void keep() { m_kept = true; }

    QStringList relative() const {
        QStringList paths;
        const QDir root(m_root);
        // The folder itself and its parents are not inside it.
        for (const QString& path : m_folders) {
            // With root /srv/k, the noted /srv and /srv/k fail this test, while /srv/k/Databases
            // passes and is returned as Databases/.
            if (path.startsWith(m_root + QLatin1Char('/')))
                paths.append(root.relativeFilePath(path) + QLatin1Char('/'));
        }
        for (const QString& path : m_files)
            paths.append(root.relativeFilePath(path));
        paths.sort();
        return paths;
    }

private:
    QString m_root;
    QStringList m_folders;
    QStringList m_files;
    bool m_kept = false;
};

// Makes path and the parents it lacks, noting each one made.
void makeFolder(const QString& path, Made& made) {
    // Ends the recursion at the nearest parent that exists. A plain file at path is no folder, so
    // it gets past this test and mkdir then fails.
    if (QFileInfo(path).isDir())
        return;
    makeFolder(QFileInfo(path).absolutePath(), made);
    if (!QDir().mkdir(path))
        throw LaunchError{QStringLiteral("The folder %1 cannot be made.").arg(native(path))};
    // Noted after the recursive call, so outer folders stand before inner ones in the list; the
    // destructor relies on this when it walks backwards.
    made.folder(path);
}

// Copies source to target unless target is there; never replaces a file that appears meanwhile
// (another start on the same shared folder). The copy gets the rights the folder gives a new
// file, not the template's.
void copyFile(const QString& source, const QString& target, Made& made) {
    // exists() follows links and says no for one whose target is gone; the second test keeps such
    // a link from being taken for a free name.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw LaunchError{QStringLiteral("The template %1 cannot be read: %2")
                              .arg(native(source), in.errorString())};
    const QByteArray bytes = in.readAll();
    // In the target's own folder, so that the later rename stays within one file system. The
    // random part, up to 13 characters in base 36, keeps simultaneous starts apart.
    const QString temp = QDir(QFileInfo(target).absolutePath())
                             .filePath(QStringLiteral(".korvex-new-%1")
                                           .arg(QRandomGenerator::system()->generate64(), 0, 36));
    QFile out(temp);
    bool opened = false;
    const auto failed = [&] {
        // Read before remove(), which resets the file's error. If the open failed, the file under
        // that name is not this run's and is left alone.
        const QString reason = out.errorString();
        if (opened)
            out.remove();
        return LaunchError{QStringLiteral("%1 cannot be written: %2").arg(native(target), reason)};
    };
    opened = out.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    // Writes are buffered, so a full disk may show itself only at the flush.
    if (!opened || out.write(bytes) != bytes.size() || !out.flush())
        throw failed();
    store::giveRights(out, store::rightsFor(target));
    out.close();
    // QFile::rename does not overwrite. If target exists by now, another start was quicker: this
    // copy is dropped and not noted, so a later failure here cannot delete the other's file.
    if (!QFile::rename(temp, target)) {
        if (!QFileInfo::exists(target))
            throw failed();
        out.remove();
        return;
    }
    made.file(target);
}

} // namespace

QStringList makeFromTemplate(const QString& folder, const QString& templateFolder) {
    if (!QFileInfo(templateFolder).isDir())
        throw LaunchError{QStringLiteral("The templates of a new folder are missing: %1")
                              .arg(native(templateFolder))};
    // Absolute and clean, because Made::relative compares paths by their text.
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    Made made(root);
    makeFolder(root, made);

    // Folders before the files in them, in a fixed order.
    QStringList entries;
    QDirIterator it(templateFolder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(QDir(templateFolder).relativeFilePath(it.next()));
    // A folder's name is the beginning of its entries' paths, so it sorts ahead of them: "a" comes
    // before "a/b".
    entries.sort();
    for (const QString& entry : entries) {
        const QString source = QDir(templateFolder).filePath(entry);
        const QString target = QDir(root).filePath(entry);
        if (QFileInfo(source).isDir())
            makeFolder(target, made);
        else
            copyFile(source, target, made);
    }

    const QString databases = QDir(root).filePath(QStringLiteral("Databases"));
    try {
        bool identityMade = false;
        calendar::folderIdentity(databases, &identityMade);
        // An identity that was there already is not noted, so it survives a failure.
        if (identityMade)
            made.file(QDir(databases).filePath(calendar::IdentityFileName));
    } catch (const calendar::CalendarError& e) {
        // main catches only LaunchError, so the calendar's error is passed on as one.
        throw LaunchError{e.message()};
    }
    made.keep();
    return made.relative();
}

} // namespace korvex::launcher
