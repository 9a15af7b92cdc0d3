#pragma once

#include <QDate>
#include <QString>

namespace korvex::bench {

// What the planning list needs done for a print of all events, by hand: Schedule's rows in
// folder read raw in the list's order, each end date reckoned, and the pages of the list laid
// out and painted straight onto a QPdfWriter writing pdf, the bands where the planning list puts
// them. Returns the number of pages.
int directPlanningList(const QString& folder, const QString& company, QDate from, QDate to,
                       QDate today, const QString& pdf);

} // namespace korvex::bench
