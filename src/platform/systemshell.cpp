/*
 * Finds an executable, starts it detached and reduces the outcome to the result codes of Shell.
 * Both public calls use the same start helper, where Started tells that a process was launched,
 * not that it did its work. Refusals for an empty name, a bad folder or an unknown program come
 * before any process exists.
 */
#include "systemshell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace korvex::platform {

namespace {

QString findProgram(const QString& program, const QString& folder) {
    if (program.contains('/') || program.contains('\\')) {
        // An absolute program path ignores folder; "tools/x" in "/srv" becomes "/srv/tools/x".
        const QFileInfo file(QDir(folder).absoluteFilePath(QDir::fromNativeSeparators(program)));
        return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

int startDetached(const QString& executable, const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    // With the null device the program cannot read from this process's input.
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached() ? Shell::Started : Shell::FileNotFound;
}

} // namespace

int SystemShell::runProgram(const QString& program, const QString& parameter, const QString& folder,
                            ShowMode) {
    if (program.isEmpty())
        return FileNotFound;
    // Tested before the program is searched, so a bad folder is reported even when the program is
    // missing too.
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        return PathNotFound;
    const QString executable = findProgram(program, folder);
    // An empty parameter means no argument at all, not an empty one.
    const QStringList arguments = parameter.isEmpty() ? QStringList() : QStringList{parameter};
    if (executable.isEmpty())
        return FileNotFound;
    return startDetached(executable, arguments, folder);
}

int SystemShell::openDocument(const QString& path) {
    const QFileInfo document(path);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty())
        return startDetached(opener, {document.absoluteFilePath()}, document.absolutePath());
    return QDesktopServices::openUrl(QUrl::fromLocalFile(document.absoluteFilePath()))
               ? Started
               : FileNotFound;
}

} // namespace korvex::platform
