#include "applicationfolder.h"
#include "setuperror.h"

#include <QGuiApplication>
#include <QTextStream>

// korvex-setup [--template] APPLICATION_FOLDER LISTS_SOURCE
// Run by the install step after the programs are copied: makes the data folders, tables,
// settings file, logo and lists that are missing. Never replaces what is there. With
// --template it makes the package's template of a new folder, without a calendar identity.
int main(int argc, char** argv) {
    // Drawing the logo needs fonts but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QGuiApplication::arguments();
    using korvex::setup::FolderKind;
    const FolderKind kind = args.removeAll(QStringLiteral("--template")) > 0
                                ? FolderKind::Template
                                : FolderKind::Application;
    if (args.size() != 3) {
        err << "Usage: korvex-setup [--template] APPLICATION_FOLDER LISTS_SOURCE\n";
        return 2;
    }
    try {
        const QStringList made = korvex::setup::makeApplicationFolder(args[1], args[2], kind);
        for (const QString& path : made)
            out << "-- Created: " << path << '\n';
    } catch (const korvex::setup::SetupError& e) {
        err << "korvex-setup: " << e.message << '\n';
        return 1;
    }
    return 0;
}
