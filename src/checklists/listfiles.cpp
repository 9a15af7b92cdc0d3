/*
 * Converts dialog filters to Qt's form and completes checklist file names, adding the extension
 * before an existing file is looked up.
 */
#include "checklists/listfiles.h"

#include "store/files.h"

#include <QFileInfo>
#include <QStringList>

namespace korvex::checklists {

QString qtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Steps through description and pattern pairs; a last part without a partner is skipped.
    // "A|*.x;*.Y" gives "A (*.x *.Y *.y)", as "*.x" is already in lower case.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << p;
            if (p.toLower() != p)
                patterns << p.toLower();
        }
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return out.join(QStringLiteral(";;"));
}

QString withDatExtension(const QString& path) {
    if (path.isEmpty() || path.endsWith(QLatin1String(".DAT"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".DAT");
}

QString finalListPath(const QString& typed) {
    if (typed.isEmpty())
        return typed;
    // absolutePath() resolves a relative name against the current directory.
    const QFileInfo file(withDatExtension(typed));
    return store::resolveFile(file.absolutePath(), file.fileName());
}

} // namespace korvex::checklists
