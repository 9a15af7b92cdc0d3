#pragma once

#include <QRect>

class QWidget;

namespace korvex::checklists {

// Puts a window's outer frame (caption and borders included) on frame, so windows placed one
// above the other meet without overlapping. Before the window is shown its frame is not known
// yet and the window itself takes the rectangle.
void placeFrame(QWidget* window, const QRect& frame);

// The upper (editor) and lower (source list) half of the work area, across the whole screen.
QRect upperHalf(int screenWidth, int workAreaHeight);
QRect lowerHalf(int screenWidth, int workAreaHeight);

} // namespace korvex::checklists
