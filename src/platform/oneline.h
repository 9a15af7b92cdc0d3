#pragma once

#include <QString>

namespace korvex::platform {

// text on one line: every line break (CR LF, CR or LF) becomes a blank, so a pasted break can
// neither cut a value short nor start a line of its own where one line is meant.
inline QString oneLine(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace korvex::platform
