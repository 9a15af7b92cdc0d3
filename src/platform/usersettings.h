#pragma once

#include <QString>

namespace korvex::platform {

// Korvex's own settings of the user who runs it (the last folder, the inspector's name), one
// file in the user's configuration folder; Korvex.ini is the company's, shared by everyone.
QString userSettingsPath();

} // namespace korvex::platform
