// Makes the pictures of the help and the manual: every window of both programs as a user sees
// it, filled with the data of a sample application folder, on a fixed day and screen.
//   korvex_screens <work folder> <lists source> <program file> <pictures folder>
// The sample application folder is made anew in <work folder>/Korvex each run.

#include "app/startup.h"
#include "doubles.h"
#include "pictures.h"
#include "platform/apptitle.h"
#include "samplefolder.h"
#include "windowtour.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

using namespace korvex;

namespace {

// Every build sees the same day (and the doubles' screen of 1024 x 768).
const QDate Today(2025, 5, 14);

// Qt's offscreen screen of the fixed screen's size, so that windows which ask Qt (maximized
// windows) size themselves as on the fixed screen.
bool writeScreenConfig(const QString& path, QSize size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray json =
        QStringLiteral("{\"synchronousWindowSystemEvents\": false, \"windowFrameMargins\": true,"
                       " \"screens\": [{\"name\": \"Sample\", \"x\": 0, \"y\": 0, \"width\": %1,"
                       " \"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96,"
                       " \"dpr\": 1}]}\n")
            .arg(size.width())
            .arg(size.height())
            .toUtf8();
    return file.write(json) == json.size();
}

// The offscreen platform says for every window shown that it cannot do what only a desktop's
// window manager does; that is no news in a build log.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fputs(qPrintable(qFormatLogMessage(type, context, message) + QLatin1Char('\n')), stderr);
}

// A window that waits for a user the tour does not play would hold the build for ever: after a
// minute the run ends, naming the windows still open.
void endWhenStuck() {
    QTimer::singleShot(60000, [] {
        std::fputs("korvex_screens: not done after a minute; open windows:", stderr);
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                std::fprintf(stderr, " %s", qPrintable(w->objectName()));
        std::fputs("\n", stderr);
        std::_Exit(1);
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: korvex_screens <work folder> <lists source> <program file> "
                             "<pictures folder>\n");
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    test::Doubles doubles;
    doubles.clock.set(Today);
    const QString work = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString lists = QString::fromLocal8Bit(argv[2]);
    const QString program = QString::fromLocal8Bit(argv[3]);
    const QString output = QString::fromLocal8Bit(argv[4]);
    const QString screen = QDir(work).filePath(QStringLiteral("screen.json"));
    if (!QDir().mkpath(work) || !QDir().mkpath(output) ||
        !writeScreenConfig(screen, doubles.screen.size())) {
        std::fprintf(stderr, "korvex_screens: cannot write to %s or %s\n", argv[1], argv[4]);
        return 1;
    }
    // Pictures of an earlier run that this one does not take again must not reach the help.
    QDir pictureFolder(output, QStringLiteral("*.png"), QDir::Name, QDir::Files);
    for (const QString& old : pictureFolder.entryList())
        pictureFolder.remove(old);
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.toLocal8Bit());
    qInstallMessageHandler(quietOffscreen);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    platform::setApplicationTitle(QStringLiteral("Korvex"));

    const QString folder = QDir(work).filePath(QStringLiteral("Korvex"));
    try {
        screens::makeSampleFolder(folder, lists, program, Today);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "korvex_screens: the sample folder: %s\n", e.what());
        return 1;
    }

    endWhenStuck();
    platform::AppValues values = app::startValues(folder);
    screens::PictureFolder pictures(output);
    screens::WindowTour(doubles, values, pictures).run();

    for (const QString& problem : pictures.problems())
        std::fprintf(stderr, "korvex_screens: %s\n", qPrintable(problem));
    std::printf("korvex_screens: %d pictures in %lld ms\n", int(pictures.saved().size()),
                static_cast<long long>(timer.elapsed()));
    return pictures.problems().isEmpty() ? 0 : 1;
}
