#pragma once

#include "shell.h"

#include <QList>
#include <QSet>

namespace korvex::platform {

// Test double: knows a set of program names, starts nothing and records every request.
class ScriptedShell : public Shell {
public:
    struct Run {
        QString program;
        QString parameter;
        QString folder;
        ShowMode mode;
        int result;
    };

    int runProgram(const QString& program, const QString& parameter, const QString& folder,
                   ShowMode mode = ShowMode::Normal) override;

    QSet<QString> available; // names that "start"; the others give FileNotFound
    QList<Run> runs;
};

} // namespace korvex::platform
