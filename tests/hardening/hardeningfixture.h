#pragma once

#include "helperprocess.h"
#include "listfixture.h"
#include "seriesentry.h"

#include <QMap>
#include <memory>

namespace korvex::test {

// The rows of Schedule as the tests compare them: the start dates of each event.
using ScheduleRows = QMap<QString, QList<QDate>>;

// An application folder with Schedule beside the template Glist, and the worker program.
class AppFolderFixture : public ListFolderFixture {
protected:
    AppFolderFixture();

    static std::unique_ptr<HelperProcess> worker(const QStringList& args);
    // Every line the worker wrote until it ended (or was killed).
    static QStringList restOf(HelperProcess& process);

    // Every row of Schedule, each event's start dates in index order.
    ScheduleRows scheduleRows();
    // Saves a series from the test's own process, as another instance would.
    void saveSeries(const QString& event, int repetitions);

    // Every table file below the application folder that the store cannot open or that fails
    // SQLite's integrity check, with the reason, and every file a killed program left that
    // opening the tables did not clear (a build's files, a journal); empty when all are whole.
    QStringList damagedTables();
};

} // namespace korvex::test
