// korvex-calendar: writes the schedule of an application folder as an iCalendar file, once or
// (with --watch) whenever it changes. korvex-calendar --help tells the options.
#include "calendar/calendarerror.h"
#include "calendar/options.h"
#include "calendar/watch.h"
#include "platform/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <csignal>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void requestStop(int) {
    stopRequested = 1;
}

} // namespace

int main(int argc, char** argv) {
    using namespace korvex::calendar;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvex-calendar"));
    QCoreApplication::setApplicationVersion(programVersion());
    // A stop lets a write end cleanly: the file stays whole, old or new.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
#ifdef SIGHUP
    std::signal(SIGHUP, requestStop);
#endif
    const StopCheck stop = [] { return stopRequested != 0; };

    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        const auto parsed = parseOptions(QCoreApplication::arguments(), QDir::currentPath());
        if (const auto* info = std::get_if<InfoText>(&parsed)) {
            out << info->text;
            return 0;
        }
        const Options& options = std::get<Options>(parsed);
        const ExportRequest request{options.folder, options.filter, options.output,
                                    options.remindDays};
        const korvex::platform::SystemClock clock;
        if (options.watchSeconds > 0) {
            watchCalendar(
                request, options.watchSeconds, clock, stop,
                [&out](const QString& line) { out << line << Qt::endl; },
                [&err](const QString& line) { err << "korvex-calendar: " << line << Qt::endl; });
        } else {
            exportCalendar(request, clock, stop);
        }
    } catch (const CalendarError& e) {
        err << "korvex-calendar: " << e.message() << Qt::endl;
        return e.exitCode();
    }
    return 0;
}
