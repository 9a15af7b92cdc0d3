#pragma once

#include <QString>
#include <memory>

class QPrinter;
class QTemporaryFile;

namespace korvex::platform {

// Where one print goes, so that a print leaves nothing half-made behind and a failed one can be
// tried again. A print to a file is written under a temporary name beside the file and moved
// into place only when it is complete, so a cancelled or failed print leaves no file, or the
// file that was there before, as it was. A printer that cannot start is found before Qt's
// printer is begun, because a printer whose start failed takes no new settings afterwards.
//
// Use: prepare(), begin the painter on the printer (beginFailed() when that fails), paint, end
// the painter, then commit() or discard(). A target left without either is discarded.
class PrintTarget {
public:
    explicit PrintTarget(QPrinter& printer);
    ~PrintTarget();
    PrintTarget(const PrintTarget&) = delete;
    PrintTarget& operator=(const PrintTarget&) = delete;

    // Checks that the printer can start and, for a file, points the printer at the temporary
    // file. False: error() says why, and the printer is as it was.
    bool prepare();
    // The painter could not be begun: the printer gets its own file name back; error() says why.
    void beginFailed();
    // After the painter has ended: a file moves into place. False: error() says why, and a file
    // that was there before is left as it was.
    bool commit();
    // After the painter has ended: the temporary file goes; a file that was there stays as it was.
    void discard();

    bool toFile() const { return !m_target.isEmpty(); }
    QString fileName() const { return m_target; } // the file chosen; empty for a printer
    QString error() const { return m_error; }

    // The messages, also for callers that check a printer themselves.
    static QString noPrinterText();
    static QString printerText(const QString& printerName);
    static QString fileText(const QString& fileName, const QString& reason);

private:
    void restore();

    QPrinter& m_printer;
    QString m_target;
    std::unique_ptr<QTemporaryFile> m_temporary;
    QString m_error;
};

} // namespace korvex::platform
