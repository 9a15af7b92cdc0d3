#pragma once

#include <QDate>
#include <QString>

namespace korvex::test {

// One Schedule row as a test writes it; a null finished date leaves Finished empty.
struct ScheduleRow {
    ScheduleRow(QDate start_, QString event_, QString checklist_ = QStringLiteral("Pumps"),
                int duration_ = 1, QString timeType_ = QStringLiteral("Day"), QDate finished_ = {})
        : start(start_), event(std::move(event_)), checklist(std::move(checklist_)),
          duration(duration_), timeType(std::move(timeType_)), finished(finished_) {}
    QDate start;
    QString event;
    QString checklist;
    int duration;
    QString timeType;
    QDate finished;
};

// An application folder as the installation makes it for the calendar: Databases with an
// empty Schedule table and a settings file naming the company.
QString makeApplicationFolder(const QString& folder,
                              const QString& company = QStringLiteral("Acme Ltd"));

// Appends a row to the folder's Schedule and returns its row id.
qint64 addRow(const QString& appFolder, const ScheduleRow& row);
// Appends count rows of one event, a day apart from start, in one transaction.
void addRows(const QString& appFolder, const QString& event, QDate start, int count);
// Sets the start date of the row with this id, as moving an occurrence in Korvex does.
void moveRow(const QString& appFolder, qint64 rowId, QDate start);
// Deletes the row with this id.
void deleteRow(const QString& appFolder, qint64 rowId);

QString scheduleFile(const QString& appFolder);

} // namespace korvex::test
