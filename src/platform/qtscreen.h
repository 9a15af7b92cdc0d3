#pragma once

#include "screen.h"

namespace korvex::platform {

// The primary screen. The task bar's top edge is the bottom of the screen's available area, so a
// desktop whose panels sit at the top or a side still gives the full height below them.
class QtScreen : public Screen {
public:
    QSize size() const override;
    int taskBarTop() const override;
    QRect workArea() const override;
};

} // namespace korvex::platform
