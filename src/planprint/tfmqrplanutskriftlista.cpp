/*
 * Holds the planning list report over ScheduleM and shows it in the preview window. The company
 * name, the databases folder and today's date go into the report once, at construction, while the
 * print choice is asked for at each preview.
 */
#include "planprint/tfmqrplanutskriftlista.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "report/tqrstandardpreview.h"

#include <QWidget>

namespace korvex::planprint {

TfmqrPlanutskriftLista::TfmqrPlanutskriftLista(const platform::Services& services,
                                               const platform::AppValues& values, QWidget* owner,
                                               store::Table& scheduleM, PrintChoiceSource choice)
    : QObject(owner), m_services(services), m_choice(std::move(choice)),
      qrPlanutskriftLista(planningListReport(
          scheduleM, {values.company.name, values.folders.databases, services.clock.today()})) {
    setObjectName(QStringLiteral("TfmqrPlanutskriftLista"));
}

void TfmqrPlanutskriftLista::preview(QWidget* parent) {
    report::PreviewOptions options;
    // Asked for now and not at construction, because the dates in the dialog can change in
    // between.
    options.parameters = planningListParameters(m_choice());
    options.maximized = true;
    options.printProgress = true;
    const QString error = report::previewReport(qrPlanutskriftLista, options, &m_services.dialogs,
                                                m_services.screen, parent);
    // An empty text means there is nothing to report.
    if (!error.isEmpty())
        m_services.dialogs.error(error);
}

} // namespace korvex::planprint
