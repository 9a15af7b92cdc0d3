#pragma once

#include <QString>

namespace korvex::platform {

// How a started program shows its window.
enum class ShowMode { Normal, Maximized, Minimized };

// Starting programs through the desktop. A result code of 32 or less means that nothing was
// started (the codes below 33 name the reason, as the desktop shell reports them).
class Shell {
public:
    static constexpr int FileNotFound = 2;
    static constexpr int PathNotFound = 3;
    static constexpr int Started = 42;
    static bool started(int resultCode) { return resultCode > 32; }

    virtual ~Shell() = default;
    // Starts program (a name looked up on PATH, or a path) with parameter as its single
    // argument, in folder as its working folder.
    virtual int runProgram(const QString& program, const QString& parameter, const QString& folder,
                           ShowMode mode = ShowMode::Normal) = 0;
    // Opens a document (a file path) with the desktop's handler for its type.
    virtual int openDocument(const QString& path) = 0;
};

} // namespace korvex::platform
