#pragma once

#include <QString>

namespace korvex::launcher {

// The folder cannot be used: message says which folder and why, in one or two lines.
struct LaunchError {
    QString message;
};

} // namespace korvex::launcher
