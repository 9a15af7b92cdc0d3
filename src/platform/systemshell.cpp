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
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached() ? Shell::Started : Shell::FileNotFound;
}

// Opens a document with the desktop's handler for its type.
int openDocument(const QString& path, const QString& folder) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty())
        return startDetached(opener, {path}, folder);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? Shell::Started
                                                                : Shell::FileNotFound;
}

} // namespace

bool SystemShell::isPdfReaderName(const QString& program) {
    QString name = program;
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name.compare(QLatin1String("Acrord32"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("Acrobat"), Qt::CaseInsensitive) == 0;
}

int SystemShell::runProgram(const QString& program, const QString& parameter, const QString& folder,
                            ShowMode) {
    if (program.isEmpty())
        return FileNotFound;
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        return PathNotFound;
    const QString executable = findProgram(program, folder);
    const QStringList arguments = parameter.isEmpty() ? QStringList() : QStringList{parameter};
    if (!executable.isEmpty())
        return startDetached(executable, arguments, folder);
    if (isPdfReaderName(program) && !parameter.isEmpty())
        return openDocument(QDir(folder).absoluteFilePath(parameter), folder);
    return FileNotFound;
}

} // namespace korvex::platform
