#pragma once

namespace korvex::platform {

class Clock;
class Dialogs;
class Help;
class Screen;
class Shell;

// The seams to the desktop, built once by main() and handed to every window with the
// process-wide values. Every one is always there: a window never checks for a missing seam.
// Tests hand in the doubles of tools/doubles.
struct Services {
    Dialogs& dialogs;
    Clock& clock;
    Help& help;
    Shell& shell;
    Screen& screen;
};

} // namespace korvex::platform
