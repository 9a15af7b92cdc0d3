#pragma once

#include <QString>
#include <exception>

namespace korvex::calendar {

// What went wrong, each with the exit status the program ends with.
enum class Failure {
    Usage = 2,    // an unknown option, a bad date or number
    Folder = 3,   // not an application folder, an unreadable settings file or folder identity
    Table = 4,    // Schedule missing, locked, damaged or of another version
    Output = 5,   // the output cannot be written
    Stopped = 130 // stopped by a signal before the output was written
};

// Every failure of the calendar export: one line for standard error, and its kind.
class CalendarError : public std::exception {
public:
    CalendarError(Failure failure, QString message)
        : m_failure(failure), m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    Failure failure() const noexcept { return m_failure; }
    int exitCode() const noexcept { return static_cast<int>(m_failure); }
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    Failure m_failure;
    QString m_message;
    QByteArray m_utf8;
};

} // namespace korvex::calendar
