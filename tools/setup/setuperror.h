#pragma once

#include <QString>

namespace korvex::setup {

// A step of making the application folder failed; message says which and why.
struct SetupError {
    QString message;
};

} // namespace korvex::setup
