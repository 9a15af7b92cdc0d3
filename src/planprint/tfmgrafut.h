#pragma once

#include "planprint/planninglist.h"
#include "platform/appvalues.h"
#include "platform/services.h"

#include <QDialog>

class QAction;
class QMenuBar;

namespace korvex::store {
class Table;
}
namespace korvex::chart {
class GanttChartWidget;
}

namespace korvex::planprint {

// The planning chart window: ScheduleM as a flat Gantt chart titled "Planning", one line per
// event, its date axis spanning the bars (without bars, the print dialog's From..To), rebuilt
// each time the window becomes active; the chart is only looked at (no clicks, hints, pan or
// zoom) and printed through its print preview.
class TfmGrafut : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 12;

    // choice: the print dialog's From..To, the axis of a chart without bars.
    TfmGrafut(const platform::Services& services, const platform::AppValues& values, QWidget* owner,
              store::Table& scheduleM, PrintChoiceSource choice);
    ~TfmGrafut() override;

    chart::GanttChartWidget* chart() const { return PlanningChart; }

    void ChartUpdate();
    void mnExitClick();
    void mnPrintClick();
    void mnHelpClick();

protected:
    bool event(QEvent* event) override;

private:
    void FormCreate();
    void FormActivate();

    platform::Services m_services;
    store::Table& m_scheduleM;
    PrintChoiceSource m_choice;
    bool m_failureShown = false;
    QMenuBar* m_menuBar = nullptr;
    QAction* mnExit = nullptr;
    QAction* mnPrint = nullptr;
    QAction* mnHelp = nullptr;
    chart::GanttChartWidget* PlanningChart = nullptr;
};

} // namespace korvex::planprint
