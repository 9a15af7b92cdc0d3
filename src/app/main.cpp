#include "app/tfmstart.h"
#include "app/windowopeners.h"
#include "platform/apptitle.h"
#include "platform/helpviewer.h"
#include "platform/qtdialogs.h"
#include "platform/qtscreen.h"
#include "platform/systemshell.h"

#include <QApplication>

using namespace korvex;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::setApplicationTitle(QStringLiteral("Korvex"));
    QApplication::setOrganizationName(QStringLiteral("Korvex"));

    platform::QtDialogs dialogs;
    platform::SystemClock clock;
    platform::HelpViewer help(dialogs);
    platform::SystemShell shell;
    platform::QtScreen screen;
    const platform::Services services{&dialogs, &clock, &help, &shell, &screen};

    app::TfmStart main(services);
    app::installWindowOpeners(main);
    main.showMaximized();
    return QApplication::exec();
}
