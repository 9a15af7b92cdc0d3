#include "fileup/updaterwindow.h"
#include "platform/apptitle.h"
#include "platform/qtdialogs.h"

#include <QApplication>
#include <QDir>

// KorvexFileup: run in the application folder; converts the tables of its Databases folder.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    korvex::platform::setApplicationTitle(QStringLiteral("Korvex fileup"));

    korvex::platform::QtDialogs dialogs;
    korvex::fileup::TForm1 form(QDir::currentPath() + QStringLiteral("/Databases"), dialogs);
    form.show();
    return QApplication::exec();
}
