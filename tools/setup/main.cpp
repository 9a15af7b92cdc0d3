#include "applicationfolder.h"
#include "setuperror.h"

#include <QGuiApplication>
#include <QTextStream>

// korvex-setup APPLICATION_FOLDER LISTS_SOURCE
// Run by the install step after the programs are copied: makes the data folders, tables,
// settings file, logo and lists that are missing. Never replaces what is there.
int main(int argc, char** argv) {
    // Drawing the logo needs fonts but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 3) {
        err << "Usage: korvex-setup APPLICATION_FOLDER LISTS_SOURCE\n";
        return 2;
    }
    try {
        const QStringList made = korvex::setup::makeApplicationFolder(args[1], args[2]);
        for (const QString& path : made)
            out << "-- Created: " << path << '\n';
    } catch (const korvex::setup::SetupError& e) {
        err << "korvex-setup: " << e.message << '\n';
        return 1;
    }
    return 0;
}
