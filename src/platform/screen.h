#pragma once

#include <QRect>
#include <QSize>

namespace korvex::platform {

// The screen the main window opens on: its size and the top edge of the task bar, i.e. the
// bottom of the area windows may use.
class Screen {
public:
    virtual ~Screen() = default;
    virtual QSize size() const = 0;
    virtual int taskBarTop() const = 0;
    // The part of the screen that windows may use, in screen coordinates. A desktop's panels at
    // the top or a side take their share too.
    virtual QRect workArea() const { return QRect(0, 0, size().width(), taskBarTop()); }
};

} // namespace korvex::platform
