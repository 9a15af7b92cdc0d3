#include "calendar/folderidentity.h"

#include "calendar/calendarerror.h"
#include "store/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QUuid>

namespace korvex::calendar {

namespace {

[[noreturn]] void fail(const QString& message) {
    throw CalendarError(Failure::Folder, message);
}

QString readIdentity(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot read the folder identity %1: %2")
                 .arg(QDir::toNativeSeparators(path), file.errorString()));
    const QString text = QString::fromLatin1(file.read(256)).trimmed();
    const QUuid uuid = QUuid::fromString(text);
    if (uuid.isNull())
        fail(QStringLiteral("The folder identity %1 holds no identity; delete it to make a "
                            "new one (calendars then see every occurrence as new)")
                 .arg(QDir::toNativeSeparators(path)));
    return uuid.toString(QUuid::WithoutBraces);
}

} // namespace

QString folderIdentity(const QString& databasesFolder, bool* made) {
    if (made)
        *made = false;
    const QString path = store::resolveFile(databasesFolder, IdentityFileName);
    if (QFile::exists(path))
        return readIdentity(path);

    // Written whole under another name and then linked in place without replacing, so a
    // reader never sees half of it and of two programs making it at once one wins.
    QTemporaryFile temp(
        QDir(databasesFolder).filePath(IdentityFileName + QStringLiteral(".XXXXXX")));
    const QByteArray text = QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '\n';
    if (!temp.open() || temp.write(text) != text.size() || !temp.flush())
        fail(QStringLiteral("Cannot make the folder identity %1: %2")
                 .arg(QDir::toNativeSeparators(path), temp.errorString()));
    // Everyone who uses the folder reads it, not only its maker.
    store::giveRights(temp, store::rightsFor(path));
    if (temp.rename(path)) {
        temp.setAutoRemove(false);
        if (made)
            *made = true;
        return readIdentity(path);
    }
    if (QFile::exists(path))
        return readIdentity(path);
    fail(QStringLiteral("Cannot make the folder identity %1: %2")
             .arg(QDir::toNativeSeparators(path), temp.errorString()));
}

} // namespace korvex::calendar
