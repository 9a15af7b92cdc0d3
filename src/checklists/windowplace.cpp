/*
 * Converts a wanted outer frame into the inner geometry that Qt sets, and splits the work area
 * into two stacked halves.
 */
#include "checklists/windowplace.h"

#include <QWidget>

namespace korvex::checklists {

void placeFrame(QWidget* window, const QRect& frame) {
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins decoration(inner.left() - outer.left(), inner.top() - outer.top(),
                              outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const QRect wanted = frame.marginsRemoved(decoration);
    if (window->geometry() != wanted)
        window->setGeometry(wanted);
}

QRect upperHalf(int screenWidth, int workAreaHeight) {
    return QRect(0, 0, screenWidth, workAreaHeight / 2);
}

QRect lowerHalf(int screenWidth, int workAreaHeight) {
    // An odd height leaves one row over: 1041 gives two halves of 520, meeting at 520, with row
    // 1040 uncovered.
    const int half = workAreaHeight / 2;
    return QRect(0, half, screenWidth, half);
}

} // namespace korvex::checklists
