/*
 * Builds the two finished lines of the about box from the version information of a program file.
 * The translation is read first because it is part of the path of each string; the keys found
 * under it go into a map. Both lines are made from that map alone, so a missing file, translation
 * or key ends in the same fallback.
 */
#include "aboutinfo.h"

#include "platform/versioninfo.h"

#include <QMap>

namespace korvex::app {

QString programFileName() {
#ifdef Q_OS_WIN
    return QStringLiteral("Korvex.exe");
#else
    return QStringLiteral("Korvex");
#endif
}

const QStringList& versionKeys() {
    static const QStringList keys{
        QStringLiteral("CompanyName"),      QStringLiteral("FileDescription"),
        QStringLiteral("FileVersion"),      QStringLiteral("InternalName"),
        QStringLiteral("LegalCopyright"),   QStringLiteral("LegalTradeMarks"),
        QStringLiteral("OriginalFilename"), QStringLiteral("ProductName"),
        QStringLiteral("ProductVersion"),   QStringLiteral("Comments")};
    return keys;
}

AboutTexts readAboutTexts(const QString& programFile) {
    QMap<QString, QString> found;
    if (const auto info = platform::VersionInfo::read(programFile)) {
        const auto translation = info->value(QStringLiteral("\\VarFileInfo\\Translation"));
        if (translation) {
            for (const QString& key : versionKeys()) {
                const auto v =
                    info->value(QStringLiteral("\\StringFileInfo\\%1\\%2").arg(*translation, key));
                if (v)
                    found.insert(key, *v);
            }
        }
    }
    const QString unknown = QStringLiteral("unknown");
    // Trimming comes before the test for empty, so a value of blanks alone counts as missing,
    // while " 2.1 " gives "Version 2.1".
    const QString version = found.value(QStringLiteral("FileVersion")).trimmed();
    const QString copyright = found.value(QStringLiteral("LegalCopyright")).trimmed();
    return {QStringLiteral("Version ") + (version.isEmpty() ? unknown : version),
            QStringLiteral("Copyright ") + (copyright.isEmpty() ? unknown : copyright)};
}

} // namespace korvex::app
