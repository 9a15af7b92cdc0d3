#pragma once

class QWidget;

namespace korvex::platform {

class Screen;

// Where windows go. Every window places itself through these, on the screen seam, so tests and
// the help's pictures see the fixed screen. Where a window is placed by its outer frame (caption
// and borders included), the frame is known only once the window is shown; before that the
// window itself takes the place.

// The frame in the middle of the work area.
void centreOnScreen(QWidget& window, const Screen& screen);

// The frame on the upper or the lower half of the work-area height, across the whole screen:
// two windows placed so meet without overlapping.
void placeUpperHalf(QWidget& window, const Screen& screen, int workAreaHeight);
void placeLowerHalf(QWidget& window, const Screen& screen, int workAreaHeight);

// Filling the work area: the frame at the top left corner, the inside as wide as the screen and
// height high (the work-area height leaves room for the caption).
void fillWorkArea(QWidget& window, const Screen& screen, int height);

// A share of the work area's width and height, for a window that the user sizes from there.
void sizeToWorkArea(QWidget& window, const Screen& screen, double share);

} // namespace korvex::platform
