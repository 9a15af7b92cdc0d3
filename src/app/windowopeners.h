#pragma once

namespace korvex::app {

class TfmStart;

// Plugs the windows of the other subsystems into the main window's menu.
void installWindowOpeners(TfmStart& main);

} // namespace korvex::app
