#include "startup.h"

#include "companydata.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "settingsfile.h"
#include "store/catalogue.h"

#include <algorithm>

namespace korvex::app {

int workAreaHeight(int taskBarTop, int outerHeight, int clientHeight) {
    return std::max(0, taskBarTop - (outerHeight - clientHeight));
}

QPoint brandLabelPlace(QSize screen, QSize label) {
    return {(screen.width() - label.width()) / 2, (screen.height() - label.height()) / 3};
}

QPoint programLabelPlace(QSize screen, QPoint brandPlace, QSize brand, QSize label) {
    return {(screen.width() - label.width()) / 2, brandPlace.y() + brand.height()};
}

AppValues startValues(const QString& currentFolder) {
    AppValues values;
    values.folders = Folders::fromApplicationFolder(currentFolder);
    values.company = readCompany(SettingsFile(settingsPath(values.folders)));
    return values;
}

// The same rule as a checklist file's list name.
QString CutExtension(const QString& text) {
    return store::listName(text);
}

void openManual(platform::Shell& shell, platform::Dialogs& dialogs, const QString& helpFolder) {
    using platform::Shell;
    if (Shell::started(shell.runProgram(QStringLiteral("Acrord32"), ManualFile, helpFolder)))
        return;
    if (Shell::started(shell.runProgram(QStringLiteral("Acrobat"), ManualFile, helpFolder)))
        return;
    dialogs.error(NoReaderMessage);
}

} // namespace korvex::app
