#include "platform/printtarget.h"

#include "store/files.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

namespace korvex::platform {

PrintTarget::PrintTarget(QPrinter& printer) : m_printer(printer) {}

PrintTarget::~PrintTarget() {
    discard();
}

QString PrintTarget::noPrinterText() {
    return QStringLiteral("No printer is chosen.\nChoose a printer, or \"Print to File (PDF)\" "
                          "and a file name, in the print setup.");
}

QString PrintTarget::printerText(const QString& printerName) {
    return QStringLiteral("The printer \"%1\" cannot be used.").arg(printerName);
}

QString PrintTarget::fileText(const QString& fileName, const QString& reason) {
    QString text = QStringLiteral("Cannot write the file \"%1\".").arg(fileName);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}

bool PrintTarget::prepare() {
    m_error.clear();
    const QString file = m_printer.outputFileName();
    if (file.isEmpty()) {
        m_target.clear();
        // Without a file, a PDF printer has nowhere to write, and beginning it would leave it
        // stuck.
        if (m_printer.outputFormat() == QPrinter::PdfFormat || m_printer.printerName().isEmpty()) {
            m_error = noPrinterText();
            return false;
        }
        if (!QPrinterInfo::availablePrinterNames().contains(m_printer.printerName())) {
            m_error = printerText(m_printer.printerName());
            return false;
        }
        return true;
    }
    m_target = file;
    const QFileInfo info(file);
    if (info.isDir()) {
        m_error = fileText(file, QStringLiteral("It is a folder."));
        return false;
    }
    // Checked here, as the store does, so write protection holds for every user, root included
    // (moving the new file in would replace a write-protected one).
    if (store::isReadOnlyPath(file)) {
        m_error = fileText(file, QStringLiteral("It is write-protected."));
        return false;
    }
    if (store::isReadOnlyPath(info.absolutePath())) {
        m_error = fileText(file, QStringLiteral("Its folder is write-protected."));
        return false;
    }
    // Beside the chosen file, so that moving it into place is one step on one disk; hidden
    // while it is being written.
    auto temporary = std::make_unique<QTemporaryFile>(info.absolutePath() + QStringLiteral("/.") +
                                                      info.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporary->open()) {
        m_error = fileText(file, temporary->errorString());
        return false;
    }
    store::giveRights(*temporary, store::rightsFor(file));
    temporary->close(); // the printer writes it by its name; the name stays reserved
    m_temporary = std::move(temporary);
    m_printer.setOutputFileName(m_temporary->fileName());
    return true;
}

void PrintTarget::restore() {
    if (m_temporary)
        m_printer.setOutputFileName(m_target);
}

void PrintTarget::beginFailed() {
    if (toFile()) {
        restore();
        m_temporary.reset();
        m_error = fileText(m_target, QString());
    } else {
        m_error = m_printer.printerName().isEmpty() ? noPrinterText()
                                                    : printerText(m_printer.printerName());
    }
}

bool PrintTarget::commit() {
    if (!m_temporary)
        return true;
    restore();
    std::error_code failure;
    std::filesystem::rename(store::nativePath(m_temporary->fileName()), store::nativePath(m_target),
                            failure);
    if (failure) {
        m_error = fileText(m_target, QString::fromLocal8Bit(failure.message()));
        m_temporary.reset();
        return false;
    }
    m_temporary->setAutoRemove(false); // it is the chosen file now
    m_temporary.reset();
    return true;
}

void PrintTarget::discard() {
    restore();
    m_temporary.reset(); // removes the temporary file
}

} // namespace korvex::platform
