/*
 * Prepares what main() and the main window need at start: folders, company data and label
 * positions; it also opens the manual. main() picks the shared folder first and hands it to
 * startValues, which moves only the help paths there. The geometry functions work on the sizes
 * passed in and touch no window.
 */
#include "startup.h"

#include "platform/companydata.h"
#include "platform/dialogs.h"
#include "platform/settingsfile.h"
#include "platform/shell.h"

#include <algorithm>

namespace korvex::app {

int workAreaHeight(int taskBarTop, int outerHeight, int clientHeight) {
    // With the task bar at 1040, an outer height of 1070 and a client height of 1018, this gives
    // 1040 - 52 = 988.
    return std::max(0, taskBarTop - (outerHeight - clientHeight));
}

QPoint brandLabelPlace(QSize screen, QSize label) {
    // A 600 x 160 label on a 1920 x 1080 screen goes to (660, 306).
    return {(screen.width() - label.width()) / 2, (screen.height() - label.height()) / 3};
}

QPoint programLabelPlace(QSize screen, QPoint brandPlace, QSize brand, QSize label) {
    return {(screen.width() - label.width()) / 2, brandPlace.y() + brand.height()};
}

platform::AppValues startValues(const QString& currentFolder, const QString& sharedFiles) {
    platform::AppValues values;
    values.folders = platform::Folders::fromApplicationFolder(currentFolder);
    if (!sharedFiles.isEmpty()) {
        const platform::Folders shared = platform::Folders::fromApplicationFolder(sharedFiles);
        values.folders.help = shared.help;
        values.folders.helpFile = shared.helpFile;
    }
    values.company =
        platform::readCompany(platform::SettingsFile(platform::settingsPath(values.folders)));
    return values;
}

QString sharedFilesFolder(const QStringList& arguments, const QString& currentFolder) {
    const qsizetype option = arguments.indexOf(QStringLiteral("--shared-files"));
    // Index 0 is the program itself, so a match counts only from 1 on; an option with nothing
    // after it is ignored.
    if (option > 0 && option + 1 < arguments.size())
        return arguments[option + 1];
    return currentFolder;
}

void openManual(platform::Shell& shell, platform::Dialogs& dialogs, const QString& helpFolder) {
    using platform::Shell;
    if (Shell::started(shell.runProgram(QStringLiteral("Acrord32"), ManualFile, helpFolder)))
        return;
    if (Shell::started(shell.runProgram(QStringLiteral("Acrobat"), ManualFile, helpFolder)))
        return;
    // Neither reader is there (as on most machines but Windows): the desktop's own PDF viewer.
    if (Shell::started(shell.openDocument(helpFolder + QLatin1Char('/') + ManualFile)))
        return;
    dialogs.error(NoReaderMessage);
}

} // namespace korvex::app
