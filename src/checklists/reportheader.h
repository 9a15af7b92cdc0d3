#pragma once

// The common report header now serves the planning list as well, so it lives with the report
// engine; the checklist reports keep their names for it.
#include "report/reportheader.h"

namespace korvex::checklists {

using report::HeaderInputs;
using report::LogoFileName;
using report::logoPath;
using report::readLogo;

} // namespace korvex::checklists
