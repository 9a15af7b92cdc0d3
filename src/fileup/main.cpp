/*
 * Starts the application, opens the updater window on the Databases folder below the current
 * directory and runs the event loop until it ends.
 */
#include "fileup/updaterwindow.h"
#include "platform/apptitle.h"
#include "platform/buttonkeys.h"
#include "platform/qtdialogs.h"
#include "platform/qtscreen.h"

#include <QApplication>
#include <QDir>

// KorvexFileup: run in the application folder; converts the tables of its Databases folder.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    korvex::platform::setApplicationTitle(QStringLiteral("Korvex fileup"));
    korvex::platform::installEnterOnButtons(app);

    // Declared before the form, which keeps a reference to dialogs, and so destroyed after it.
    korvex::platform::QtDialogs dialogs;
    korvex::platform::QtScreen screen;
    korvex::fileup::TForm1 form(QDir::currentPath() + QStringLiteral("/Databases"), dialogs,
                                screen);
    form.show();
    return QApplication::exec();
}
