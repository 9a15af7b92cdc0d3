#include "platform/buttonkeys.h"
#include "report/reportfonts.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Windows are driven for real, but on a screen of Qt's own.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    // The keys work in the windows under test as in the programs.
    korvex::platform::installEnterOnButtons(app);
    // The reports' fonts as the installed program has them, whatever this machine has.
    if (const QString build = qEnvironmentVariable("KORVEX_BUILD_DIR"); !build.isEmpty())
        korvex::report::registerReportFonts(build + QLatin1Char('/') + korvex::report::FontsFolder);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
