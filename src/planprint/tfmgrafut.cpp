#include "planprint/tfmgrafut.h"

#include "chart/chartprintpreview.h"
#include "chart/ganttchartwidget.h"
#include "planprint/planningchart.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/helptopic.h"
#include "report/reportfonts.h"
#include "scheduling/chartbars.h"
#include "store/table.h"

#include <QEvent>
#include <QMenuBar>
#include <QVBoxLayout>

namespace korvex::planprint {

TfmGrafut::TfmGrafut(const platform::Services& services, const platform::AppValues&, QWidget* owner,
                     store::Table& scheduleM, PrintChoiceSource choice)
    : QDialog(owner), m_services(services), m_scheduleM(scheduleM), m_choice(std::move(choice)) {
    setObjectName(QStringLiteral("TfmGrafut"));
    setWindowTitle(QStringLiteral("Show and print"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowState(Qt::WindowMaximized);
    FormCreate();
}

TfmGrafut::~TfmGrafut() = default;

void TfmGrafut::FormCreate() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MainMenu1"));
    mnExit = m_menuBar->addAction(QStringLiteral("Exit"));
    mnExit->setObjectName(QStringLiteral("mnExit"));
    connect(mnExit, &QAction::triggered, this, &TfmGrafut::mnExitClick);
    mnPrint = m_menuBar->addAction(QStringLiteral("Print"));
    mnPrint->setObjectName(QStringLiteral("mnPrint"));
    connect(mnPrint, &QAction::triggered, this, &TfmGrafut::mnPrintClick);
    mnHelp = m_menuBar->addAction(QStringLiteral("Help"));
    mnHelp->setObjectName(QStringLiteral("mnHelp"));
    connect(mnHelp, &QAction::triggered, this, &TfmGrafut::mnHelpClick);
    layout->setMenuBar(m_menuBar);

    PlanningChart = new chart::GanttChartWidget(this);
    PlanningChart->setObjectName(QStringLiteral("PlanningChart"));
    PlanningChart->setAccessibleName(QStringLiteral("Planning chart"));
    // Only to be looked at: no clicks on bars, no hints.
    PlanningChart->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(PlanningChart);

    chart::GanttStyle style;
    style.title = QStringLiteral("Planning");
    // The fonts of the reports, so the chart prints the same on every machine.
    style.titleFont = report::printFont(QStringLiteral("Century Schoolbook"));
    style.titleFont.setPointSize(12);
    style.titleFont.setStyleHint(QFont::Serif);
    // The chart's plain labels: point sizes, so they print in proportion.
    style.lineLabelFont = report::printFont(QStringLiteral("Arial"));
    style.lineLabelFont.setPointSize(8);
    style.dateLabelFont = style.lineLabelFont;
    style.dateLabels = chart::DateLabelRule::Automatic;
    style.depth3D = false;
    PlanningChart->setStyle(style);
    PlanningChart->view().setDateAxisAutomatic();
    platform::setHelpTopic(this, m_services.help, HelpContext);
    resize(800, 600); // the size it returns to from maximized
}

bool TfmGrafut::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

void TfmGrafut::FormActivate() {
    ChartUpdate();
}

void TfmGrafut::ChartUpdate() {
    // The automatic axis spans the bars; a chart without any stands over From..To.
    const PrintChoice choice = m_choice ? m_choice() : PrintChoice{};
    if (choice.from.isValid() && choice.to.isValid()) {
        PlanningChart->view().setDateRange(choice.from, choice.to);
        PlanningChart->view().setDateAxisAutomatic();
    }
    try {
        // Without a working table (its preparation failed and was reported) the chart is empty.
        scheduling::ChartData bars;
        if (m_scheduleM.exists())
            bars = walkPlanningChart(m_scheduleM, m_services.clock);
        PlanningChart->setBars(scheduling::chartBars(bars));
        m_failureShown = false;
    } catch (const store::DbError& e) {
        PlanningChart->setBars({});
        // Closing the box activates the window again; the same failure is told once.
        if (!m_failureShown) {
            m_failureShown = true;
            m_services.dialogs.error(e.message());
        }
    }
}

void TfmGrafut::mnExitClick() {
    close();
}

void TfmGrafut::mnPrintClick() {
    chart::ChartPrintPreview preview(PlanningChart->view(), PlanningChart->style(),
                                     m_services.screen, this);
    connect(&preview, &chart::ChartPrintPreview::printFailed, this,
            [this](const QString& message) { m_services.dialogs.error(message); });
    preview.exec();
    PlanningChart->update();
}

void TfmGrafut::mnHelpClick() {
    m_services.help.showTopic(HelpContext);
}

} // namespace korvex::planprint
