#pragma once

#include <QSize>

namespace korvex::platform {

// The screen the main window opens on: its size and the top edge of the task bar, i.e. the
// bottom of the area windows may use.
class Screen {
public:
    virtual ~Screen() = default;
    virtual QSize size() const = 0;
    virtual int taskBarTop() const = 0;
};

} // namespace korvex::platform
