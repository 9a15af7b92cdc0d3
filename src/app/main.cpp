#include "app/startup.h"
#include "app/tfmstart.h"
#include "app/windowopeners.h"
#include "platform/apptitle.h"
#include "platform/buttonkeys.h"
#include "platform/clock.h"
#include "platform/helpviewer.h"
#include "platform/qtdialogs.h"
#include "platform/qtscreen.h"
#include "platform/systemshell.h"
#include "report/reportfonts.h"

#include <QApplication>
#include <QDir>

using namespace korvex;

// The seams and the process-wide values are made here, once, and handed to the main window,
// which hands them on to every window it opens.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::setApplicationTitle(QStringLiteral("Korvex"));
    QApplication::setOrganizationName(QStringLiteral("Korvex"));
    platform::installEnterOnButtons(app);

    platform::QtDialogs dialogs;
    platform::SystemClock clock;
    platform::HelpViewer help(dialogs);
    platform::SystemShell shell;
    platform::QtScreen screen;
    const platform::Services services{dialogs, clock, help, shell, screen};

    const QString shared = app::sharedFilesFolder(QApplication::arguments(), QDir::currentPath());
    platform::AppValues values = app::startValues(QDir::currentPath(), shared);
    // The reports' fonts travel with the program; without them the system's own fonts print.
    report::registerReportFonts(QDir(shared).filePath(report::FontsFolder));
    help.setFile(values.folders.helpFile);
    app::TfmStart main(services, values);
    values.workAreaHeight = main.workAreaHeight();
    app::installWindowOpeners(main);
    main.showMaximized();
    return QApplication::exec();
}
