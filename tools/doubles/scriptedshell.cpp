/*
 * Answers requests to start programs or open documents from preset values, logging refused ones
 * too.
 */
#include "scriptedshell.h"

namespace korvex::test {

int ScriptedShell::runProgram(const QString& program, const QString& parameter,
                              const QString& folder, platform::ShowMode mode) {
    const int result = available.contains(program) ? Started : FileNotFound;
    runs.append({program, parameter, folder, mode, result});
    return result;
}

int ScriptedShell::openDocument(const QString& path) {
    documents.append(path);
    // One flag answers for every path; the path itself is not looked at.
    return documentHandler ? Started : FileNotFound;
}

} // namespace korvex::test
