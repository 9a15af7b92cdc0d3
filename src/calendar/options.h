#pragma once

#include "calendar/occurrencewalk.h"

#include <QString>
#include <QStringList>
#include <variant>

namespace korvex::calendar {

// What the command line asks for.
struct Options {
    QString folder;          // the application folder
    OccurrenceFilter filter; // --from, --to, --event
    int watchSeconds = 0;    // 0: write once
    int remindDays = -1;     // --remind; none when negative
    QString output;          // a file, or "-" for standard output
};

inline constexpr int MaxWatchSeconds = 86400;
inline constexpr int MaxRemindDays = 366;

// The version of the program, as --version and the calendar's product id tell it.
QString programVersion();

// --help or --version: the text to print on standard output, then end with status 0.
struct InfoText {
    QString text;
};

// Parses the arguments (the program's name first). A folder that is not given is
// currentFolder. Throws CalendarError (Usage) with one line naming what is wrong.
std::variant<Options, InfoText> parseOptions(const QStringList& arguments,
                                             const QString& currentFolder);

} // namespace korvex::calendar
