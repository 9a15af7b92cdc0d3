#pragma once

#include "fixedclock.h"
#include "fixedscreen.h"
#include "platform/services.h"
#include "recordinghelp.h"
#include "scripteddialogs.h"
#include "scriptedshell.h"

namespace korvex::test {

// One of every test double, and the services made of them: what a test hands to a window in
// place of main()'s real seams. Today is 2006-03-15 and the screen 1024 x 768 with the task
// bar's top at 738 unless a test changes them.
struct Doubles {
    ScriptedDialogs dialogs;
    FixedClock clock{QDate(2006, 3, 15)};
    RecordingHelp help;
    ScriptedShell shell;
    FixedScreen screen{QSize(1024, 768), 738};

    platform::Services services() { return {dialogs, clock, help, shell, screen}; }
};

} // namespace korvex::test
