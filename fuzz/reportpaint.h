#pragma once

// Making a checklist print's pages and painting them, as the preview does.

#include "report/reportdefs.h"

#include <QString>

namespace korvex::fuzz {

// Generates every page of the report and paints each on a small picture of the paper.
// Returns the number of pages.
int generateAndPaint(report::Report& report);

// A checklist file L.DAT in folder with the list's fields and its index, made when missing;
// returns its path.
QString checklistFile(const QString& folder);

} // namespace korvex::fuzz
