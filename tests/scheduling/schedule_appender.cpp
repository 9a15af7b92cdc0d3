// A second program instance for the window tests: saves one event series into Schedule
// (opened shared, as the windows do), or deletes one occurrence, and ends.
// Arguments: databases folder, event name, number of repetitions[, first date yyyy-MM-dd];
// or --delete, databases folder, event name, start date yyyy-MM-dd.
#include "scheduling/eventstore.h"
#include "scheduling/schedulefields.h"
#include "scheduling/scheduletable.h"
#include "store/catalogue.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    using namespace korvex;
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool remove = args.value(1) == QLatin1String("--delete");
    if (remove)
        args.removeAt(1);
    if (args.size() != 4 && args.size() != 5) {
        QTextStream(stderr) << "usage: schedule_appender DATABASES EVENT REPETITIONS [FIRSTDATE]\n"
                               "       schedule_appender --delete DATABASES EVENT STARTDATE\n";
        return 2;
    }
    try {
        store::Table schedule;
        scheduling::openSchedule(schedule, args[1]);
        if (remove) {
            if (!schedule.findKey({args[2], QDate::fromString(args[3], Qt::ISODate)})) {
                QTextStream(stderr) << "no such occurrence\n";
                return 1;
            }
            schedule.remove();
            return 0;
        }
        scheduling::EventEntry entry;
        entry.event = args[2];
        entry.checklist = QStringLiteral("Pumps");
        entry.firstDate =
            args.size() == 5 ? QDate::fromString(args[4], Qt::ISODate) : QDate(2006, 1, 1);
        entry.intervalType = QStringLiteral("Month");
        entry.durationType = QStringLiteral("Week");
        entry.repetitions = args[3].toInt();
        scheduling::saveEvent(schedule, entry);
    } catch (const store::DbError& e) {
        QTextStream(stderr) << e.message() << "\n";
        return 1;
    }
    return 0;
}
