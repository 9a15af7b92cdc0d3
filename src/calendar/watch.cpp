#include "calendar/watch.h"

#include "calendar/calendarerror.h"
#include "platform/clock.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace korvex::calendar {

namespace {

// How often a stop is looked for while waiting.
constexpr int NapMs = 100;

struct Sources {
    FileStamp schedule;
    FileStamp settings;
    FileStamp findings; // a defect closed changes only the inspection records
    QDate today;
    bool operator==(const Sources&) const = default;
};

// Waits ms milliseconds; false when stop came first.
bool wait(qint64 ms, const StopCheck& stop) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (stop && stop())
            return false;
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(NapMs, ms - timer.elapsed())));
    }
    return !(stop && stop());
}

} // namespace

void watchCalendar(const ExportRequest& request, int intervalSeconds, const platform::Clock& clock,
                   const StopCheck& stop, const std::function<void(const QString&)>& tell,
                   const std::function<void(const QString&)>& warn) {
    Sources written;
    bool pending = true;
    bool first = true;
    QString lastWarning;
    for (;;) {
        try {
            const ApplicationFiles files = applicationFiles(request.folder);
            Sources now{tableStamp(files.schedule), fileStamp(files.settings),
                        tableStamp(files.findings), clock.today()};
            // A file deleted or moved away is written again too.
            if (pending || now != written || !QFileInfo::exists(request.output)) {
                const ExportResult result = exportCalendar(request, clock, stop);
                // The stamp taken before the table was read: a change during the write shows
                // at the next check.
                now.schedule = result.schedule;
                written = now;
                pending = false;
                lastWarning.clear();
                tell(QStringLiteral("%1 wrote %2 occurrences to %3")
                         .arg(QDateTime::currentDateTime().toString(
                             QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                         .arg(result.events)
                         .arg(QDir::toNativeSeparators(request.output)));
            }
        } catch (const CalendarError& e) {
            if (e.failure() == Failure::Stopped)
                return;
            if (first)
                throw;
            pending = true;
            if (e.message() != lastWarning)
                warn(e.message());
            lastWarning = e.message();
        }
        first = false;
        if (!wait(qint64(intervalSeconds) * 1000, stop))
            return;
    }
}

} // namespace korvex::calendar
