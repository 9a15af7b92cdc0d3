// korvex [FOLDER]: the command the package puts on the PATH and in the desktop's menu. It picks
// the application folder (the one given, else the one this user worked in last, else ~/Korvex),
// makes it from the package's templates when it is new, remembers it and starts Korvex there
// with the package's help, manual and fonts.
#include "folderchoice.h"
#include "launcherror.h"
#include "templatefolder.h"

#include "platform/usersettings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTextStream>
#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace korvex::launcher;

namespace {

const char* const HelpText =
    "Usage: korvex [FOLDER]\n"
    "Starts Korvex with FOLDER as its application folder: the folder given, else the one you\n"
    "worked in last, else ~/Korvex. A folder that does not exist yet, or holds no Databases\n"
    "folder, is made from the templates first; nothing that is there is overwritten.\n"
    "\n"
    "  -h, --help     show this text\n"
    "  -v, --version  show the version\n";

// Started from the desktop's menu nobody reads standard error: the message goes in a window.
bool messageInWindow() {
    if (isatty(STDERR_FILENO))
        return false;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform == "offscreen" || platform == "minimal")
        return false;
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

int fail(int argc, char** argv, const QString& message, int status) {
    QTextStream(stderr) << "korvex: " << message << Qt::endl;
    if (messageInWindow()) {
        QApplication app(argc, argv);
        QMessageBox::critical(nullptr, QStringLiteral("Korvex"), message);
    }
    return status;
}

// The folder of this program, where Korvex lies beside it, after every link is followed.
QString programFolder() {
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
        .absolutePath();
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    QString given;
    for (const QString& arg : args) {
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            QTextStream(stdout) << HelpText;
            return 0;
        }
        if (arg == QLatin1String("-v") || arg == QLatin1String("--version")) {
            QTextStream(stdout) << "korvex " << KORVEX_VERSION << '\n';
            return 0;
        }
        if (arg.startsWith(QLatin1Char('-')) || !given.isEmpty()) {
            QTextStream(stderr) << "korvex: "
                                << (arg.startsWith(QLatin1Char('-'))
                                        ? QStringLiteral("unknown option ") + arg
                                        : QStringLiteral("one folder only, not also ") + arg)
                                << "\n\n"
                                << HelpText;
            return 2;
        }
        given = arg;
    }

    const QString programs = programFolder();
    const QString shared = QDir::cleanPath(QDir(programs).filePath(KORVEX_SHARED_FROM_PROGRAMS));
    QSettings settings(korvex::platform::userSettingsPath(), QSettings::IniFormat);
    const FolderChoice choice =
        chooseFolder(given, lastFolder(settings), QDir::homePath(), QDir::currentPath());

    const FolderState state = folderState(choice.path);
    if (state == FolderState::NotAFolder || state == FolderState::ReadOnly)
        return fail(argc, argv, stateMessage(choice.path, state), 1);
    if (state == FolderState::ToMake) {
        try {
            makeFromTemplate(choice.path, QDir(shared).filePath(QStringLiteral("Template")));
        } catch (const LaunchError& e) {
            return fail(argc, argv, e.message, 1);
        }
    }
    rememberFolder(settings, choice.path);

    const QByteArray korvex = QFile::encodeName(QDir(programs).filePath(QStringLiteral("Korvex")));
    const QByteArray sharedName = QFile::encodeName(shared);
    if (chdir(QFile::encodeName(choice.path).constData()) != 0)
        return fail(argc, argv,
                    QStringLiteral("Korvex cannot work in %1: %2")
                        .arg(choice.path, QString::fromLocal8Bit(std::strerror(errno))),
                    1);
    char* const korvexArgs[] = {const_cast<char*>("Korvex"), const_cast<char*>("--shared-files"),
                                const_cast<char*>(sharedName.constData()), nullptr};
    execv(korvex.constData(), korvexArgs);
    return fail(argc, argv,
                QStringLiteral("Korvex cannot be started (%1): %2")
                    .arg(QFile::decodeName(korvex), QString::fromLocal8Bit(std::strerror(errno))),
                1);
}
