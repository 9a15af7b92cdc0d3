#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace korvex::test {

// The store_helper program (or another test program) in a process of its own, read line by
// line.
class HelperProcess {
public:
    explicit HelperProcess(const QStringList& args);
    HelperProcess(const QString& program, const QStringList& args);
    // The store_helper program, for a command line that starts it through another.
    static QString storeHelper();
    ~HelperProcess();
    // Next line of output; empty when the process ended or nothing came within a minute.
    QString readLine();
    // Reads until a line starting with prefix (returned) or the end.
    QString waitFor(const QString& prefix);
    void tell(); // sends the line the helper waits for
    void kill(); // SIGKILL, no chance to clean up
    // Waits up to msecs for the process to end on its own; false when it still runs.
    bool ended(int msecs);
    int exitCode() const { return m_proc.exitCode(); }
    QString lastLine() const { return m_last; }

private:
    QProcess m_proc;
    QString m_last;
};

} // namespace korvex::test
