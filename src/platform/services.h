#pragma once

#include "clock.h"
#include "dialogs.h"
#include "help.h"

namespace korvex::platform {

class Shell;

// The seams a window needs, handed down from the main window to every window it opens.
// Tests build one with scripted dialogs, a fixed clock and a recording help.
struct Services {
    Dialogs* dialogs = nullptr;
    Clock* clock = nullptr;
    Help* help = nullptr;
    Shell* shell = nullptr;
};

} // namespace korvex::platform
