// A second program instance for the scheduling window's tests: saves one event series into
// Schedule (opened shared, as the window does) and ends.
// Arguments: databases folder, event name, number of repetitions.
#include "scheduling/eventstore.h"
#include "scheduling/scheduletable.h"
#include "store/catalogue.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    using namespace korvex;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        QTextStream(stderr) << "usage: schedule_appender DATABASES EVENT REPETITIONS\n";
        return 2;
    }
    try {
        store::Table schedule;
        scheduling::openSchedule(schedule, args[1]);
        scheduling::EventEntry entry;
        entry.event = args[2];
        entry.checklist = QStringLiteral("Pumps");
        entry.firstDate = QDate(2006, 1, 1);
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
