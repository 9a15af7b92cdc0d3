/*
 * Answers a start request from the available set alone and records it with its result, failed
 * requests included.
 */
#include "scriptedshell.h"

namespace korvex::platform {

int ScriptedShell::runProgram(const QString& program, const QString& parameter,
                              const QString& folder, ShowMode mode) {
    const int result = available.contains(program) ? Started : FileNotFound;
    runs.append({program, parameter, folder, mode, result});
    return result;
}

} // namespace korvex::platform
