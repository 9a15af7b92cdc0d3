#pragma once

#include "shell.h"

namespace korvex::platform {

// The real shell: a program name is looked up on PATH (a name with a folder part is taken as a
// path, relative to the working folder) and started detached with its one argument. Documents
// open with the desktop's handler (xdg-open, else Qt's desktop services).
class SystemShell : public Shell {
public:
    int runProgram(const QString& program, const QString& parameter, const QString& folder,
                   ShowMode mode = ShowMode::Normal) override;
    int openDocument(const QString& path) override;
};

} // namespace korvex::platform
