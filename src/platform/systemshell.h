#pragma once

#include "shell.h"

namespace korvex::platform {

// The real shell: a program name is looked up on PATH (a name with a folder part is taken as a
// path, relative to the working folder) and started detached with its one argument. The PDF
// reader names of Windows ("Acrord32", "Acrobat") fall back to the desktop's PDF handler when
// no such program exists, so the parameter is opened as a document.
class SystemShell : public Shell {
public:
    int runProgram(const QString& program, const QString& parameter, const QString& folder,
                   ShowMode mode = ShowMode::Normal) override;

    static bool isPdfReaderName(const QString& program);
};

} // namespace korvex::platform
