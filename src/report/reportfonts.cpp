#include "report/reportfonts.h"

#include <QDir>
#include <QFontDatabase>

namespace korvex::report {

namespace {

// The fonts the reports name, and their twins among the shipped fonts.
const QList<QPair<QString, QString>>& twins() {
    static const QList<QPair<QString, QString>> list{
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Century Schoolbook"), QStringLiteral("TeX Gyre Schola")}};
    return list;
}

// Symbol and emoji fonts drawn as outlines: Debian's fonts-symbola, and Windows' own.
const QStringList& symbolFonts() {
    static const QStringList list{QStringLiteral("Symbola"), QStringLiteral("Segoe UI Symbol")};
    return list;
}

} // namespace

QStringList registerReportFonts(const QString& folder) {
    QStringList failed;
    const QDir dir(folder);
    const QStringList files =
        dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        if (QFontDatabase::addApplicationFont(dir.filePath(file)) < 0)
            failed << dir.filePath(file);
    for (const auto& [name, twin] : twins())
        if (!QFont::substitutes(name).contains(twin))
            QFont::insertSubstitution(name, twin);
    return failed;
}

QFont printFont(const QString& family) {
    // Qt tries a font's own families before any substitute, so the twin is named here.
    QStringList families{family};
    families << QFont::substitutes(family) << symbolFonts();
    QFont font(family);
    font.setFamilies(families);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping); // Latin text without ligatures
    return font;
}

} // namespace korvex::report
