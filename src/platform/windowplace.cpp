/*
 * Places and sizes a widget from the values of a Screen, reckoning either with its outer frame or
 * with its inside, which differ by the window's decoration.
 */
#include "platform/windowplace.h"

#include "platform/screen.h"

#include <QWidget>

namespace korvex::platform {

namespace {

void placeFrame(QWidget& window, const QRect& frame) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    // setGeometry() takes the inside, so the decoration is taken off: 1 at each side and 30 on top
    // turn a 1920 wide frame at 0, 0 into an inside 1918 wide at 1, 30.
    const QMargins decoration(inner.left() - outer.left(), inner.top() - outer.top(),
                              outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const QRect wanted = frame.marginsRemoved(decoration);
    if (window.geometry() != wanted)
        window.setGeometry(wanted);
}

} // namespace

void centreOnScreen(QWidget& window, const Screen& screen) {
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen.workArea().center());
    window.move(frame.topLeft());
}

void placeUpperHalf(QWidget& window, const Screen& screen, int workAreaHeight) {
    placeFrame(window, QRect(0, 0, screen.size().width(), workAreaHeight / 2));
}

void placeLowerHalf(QWidget& window, const Screen& screen, int workAreaHeight) {
    // An odd height leaves its last row free: 1041 gives two halves of 520.
    const int half = workAreaHeight / 2;
    placeFrame(window, QRect(0, half, screen.size().width(), half));
}

void fillWorkArea(QWidget& window, const Screen& screen, int height) {
    // move() places the frame, while resize() sets the inside.
    window.move(0, 0);
    window.resize(screen.size().width(), height);
}

void sizeToWorkArea(QWidget& window, const Screen& screen, double share) {
    window.resize(screen.workArea().size() * share);
}

} // namespace korvex::platform
