/*
 * Runs a child program and steers it through its pipes: the test reads its output line by line and
 * sends empty lines to let it go on. Reading blocks the caller until a line, the end of the
 * process or a timeout.
 */
#include "helperprocess.h"
#include "testfolder.h"

#include <QDir>

namespace korvex::test {

HelperProcess::HelperProcess(const QStringList& args) : HelperProcess(storeHelper(), args) {}

QString HelperProcess::storeHelper() {
    return test::buildPath(KORVEX_STORE_HELPER);
}

HelperProcess::HelperProcess(const QString& program, const QStringList& args) {
    m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_proc.start(program, args);
    m_proc.waitForStarted();
}

HelperProcess::~HelperProcess() {
    if (m_proc.state() != QProcess::NotRunning) {
        // Line breaks and a closed input release a helper that is still waiting, so it can end by
        // itself; it is killed only after 20 seconds.
        m_proc.write("\n\n\n");
        m_proc.closeWriteChannel();
        if (!m_proc.waitForFinished(20000))
            m_proc.kill();
        m_proc.waitForFinished();
    }
}

QString HelperProcess::readLine() {
    // Buffered lines are handed out first, even after the process has ended.
    while (!m_proc.canReadLine()) {
        if (m_proc.state() == QProcess::NotRunning)
            return QString();
        if (!m_proc.waitForReadyRead(60000) && !m_proc.canReadLine())
            return QString();
    }
    m_last = QString::fromUtf8(m_proc.readLine()).trimmed();
    return m_last;
}

QString HelperProcess::waitFor(const QString& prefix) {
    for (;;) {
        const QString line = readLine();
        // An error line also ends the wait, so the caller's comparison shows it.
        if (line.isEmpty() || line.startsWith(prefix) || line.startsWith(QLatin1String("ERROR")))
            return line;
    }
}

void HelperProcess::tell() {
    m_proc.write("\n");
    m_proc.waitForBytesWritten(); // now, not when the helper is next read from
}

bool HelperProcess::ended(int msecs) {
    // The state is checked first because waitForFinished returns false for a process that has
    // already ended.
    return m_proc.state() == QProcess::NotRunning || m_proc.waitForFinished(msecs);
}

void HelperProcess::kill() {
    m_proc.kill();
    m_proc.waitForFinished();
}

} // namespace korvex::test
