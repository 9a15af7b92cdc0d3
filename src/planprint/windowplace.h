#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace korvex::planprint {

// Puts a window in the middle of the screen it opens on.
inline void centreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace korvex::planprint
