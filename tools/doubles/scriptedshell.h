#pragma once

#include "platform/shell.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace korvex::test {

// Knows a set of program names and whether documents have a handler, starts nothing and
// records every request.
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
    int openDocument(const QString& path) override;

    QSet<QString> available; // names that "start"; the others give FileNotFound
    QList<Run> runs;
    bool documentHandler = false; // whether the desktop has a handler for documents
    QStringList documents;        // every document asked to be opened
};

} // namespace korvex::test
