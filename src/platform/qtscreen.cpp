/*
 * Reads the primary screen afresh at each call and falls back to 1024 by 768, all of it free, when
 * there is none.
 */
#include "qtscreen.h"

#include <QGuiApplication>
#include <QScreen>

namespace korvex::platform {

QSize QtScreen::size() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

int QtScreen::taskBarTop() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return size().height();
    const QRect all = screen->geometry();
    const QRect free = screen->availableGeometry();
    // Measured from the screen's own top: a screen at y 0 whose free area starts at 30 and is 1010
    // high gives 1040.
    return free.y() + free.height() - all.y();
}

QRect QtScreen::workArea() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : Screen::workArea();
}

} // namespace korvex::platform
