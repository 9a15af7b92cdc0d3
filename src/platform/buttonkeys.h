#pragma once

class QApplication;

namespace korvex::platform {

// Enter and the keypad's Enter press the push or tool button that has the focus, in every
// window, as Space does; elsewhere Enter keeps its own meaning (a dialog's default button, a
// grid's row, an edit's own use). Korvex and KorvexFileup install this once on their
// application, before their first window; the window tests do as they do.
void installEnterOnButtons(QApplication& app);

} // namespace korvex::platform
