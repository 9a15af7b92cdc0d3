#pragma once

#include "planprint/planninglist.h"
#include "platform/appvalues.h"
#include "platform/services.h"
#include "report/reportdefs.h"

#include <QObject>

class QWidget;

namespace korvex::planprint {

// The form that carries the planning list report; never shown itself. Made when the print
// command starts, over the selection window's ScheduleM handle: the logo and the company name
// are taken then, the heading from the print dialog's choice when the preview opens.
class TfmqrPlanutskriftLista : public QObject {
    Q_OBJECT
public:
    TfmqrPlanutskriftLista(const platform::Services& services, const platform::AppValues& values,
                           QWidget* owner, store::Table& scheduleM, PrintChoiceSource choice);

    report::Report& report() { return qrPlanutskriftLista; }

    // Shows the list in the report preview window, maximized, over parent, and returns when the
    // preview has been closed. A table that failed while the pages were made is reported.
    void preview(QWidget* parent);

private:
    platform::Services m_services;
    PrintChoiceSource m_choice;
    report::Report qrPlanutskriftLista;
};

} // namespace korvex::planprint
