#pragma once

#include "planprint/planninglist.h"
#include "platform/appvalues.h"
#include "platform/services.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace korvex::store {
class Table;
}
namespace korvex::dbwidgets {
class DataSource;
class DbGrid;
} // namespace korvex::dbwidgets

namespace korvex::planprint {

// The event selection window: every occurrence of Schedule in EventStart order, of all dates;
// OK copies the selected ones that start in the dialog's From..To into ScheduleM. It also owns
// the handles the whole print command shares: Schedule, opened shared when it is created, and
// the working table ScheduleM, prepared then. Either may fail; the failure is shown and the
// window is made all the same.
class TfmHandelseval : public QDialog {
    Q_OBJECT
public:
    // The result of exec() when the copy failed (it was reported); Accepted after OK,
    // Rejected after Abort or the close box.
    static constexpr int Failed = 2;

    // choice gives the dialog's From..To when OK is pressed.
    TfmHandelseval(const platform::Services& services, const platform::AppValues& values,
                   QWidget* owner, PrintChoiceSource choice);
    ~TfmHandelseval() override;

    store::Table& dbSchedule() { return *m_schedule; }
    store::Table& dbScheduleM() { return *m_scheduleM; }
    // ScheduleM was prepared for this print.
    bool workTableReady() const { return m_workTableReady; }
    dbwidgets::DbGrid* grid() const { return gdSchema; }

    void btnOk1Click();
    void btnAvbryt1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();

    platform::Services m_services;
    const platform::AppValues m_values;
    PrintChoiceSource m_choice;
    store::Table* m_schedule = nullptr;
    store::Table* m_scheduleM = nullptr;
    bool m_workTableReady = false;
    dbwidgets::DataSource* dsSchedule = nullptr;
    dbwidgets::DbGrid* gdSchema = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* btnOk1 = nullptr;
    QPushButton* btnAvbryt1 = nullptr;
};

} // namespace korvex::planprint
