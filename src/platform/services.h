#pragma once

#include "clock.h"
#include "dialogs.h"
#include "help.h"

namespace korvex::platform {

class Shell;
class Screen;

// The seams a window needs, handed down from the main window to every window it opens.
// Tests build one with scripted dialogs, a fixed clock, a recording help, a scripted
// shell and a fixed screen.
struct Services {
    Dialogs* dialogs = nullptr;
    Clock* clock = nullptr;
    Help* help = nullptr;
    Shell* shell = nullptr;
    Screen* screen = nullptr; // null: the primary screen
};

} // namespace korvex::platform
