#pragma once

#include "platform/shell.h"

#include <QList>
#include <QSet>

namespace korvex::test {

// Knows a set of program names, starts nothing and records every request.
class ScriptedShell : public platform::Shell {
public:
    struct Run {
        QString program;
        QString parameter;
        QString folder;
        platform::ShowMode mode;
        int result;
    };

    int runProgram(const QString& program, const QString& parameter, const QString& folder,
                   platform::ShowMode mode = platform::ShowMode::Normal) override;

    QSet<QString> available; // names that "start"; the others give FileNotFound
    QList<Run> runs;
};

} // namespace korvex::test
