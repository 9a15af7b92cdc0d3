#pragma once

#include "report/reportdefs.h"

#include <QDialog>
#include <memory>

class QKeyEvent;
class QLabel;
class QPrinter;
class QToolButton;
class QVBoxLayout;

namespace korvex::platform {
class Dialogs;
class Screen;
} // namespace korvex::platform

namespace korvex::report {

class PageView;
class PrinterDialog;
class ReportGenerator;

// How a report is shown: the values of its parameters, for the preview and every print from
// it; whether the window opens maximized (else on most of the work area); whether printing
// shows its progress window.
struct PreviewOptions {
    Parameters parameters;
    bool maximized = true;
    bool printProgress = false;
};

// The report preview window: generates the report's pages while it is shown, pages through
// them, zooms them, sets up the printer and prints. Modal: previewReport() returns when the
// user has closed it.
class TQRStandardPreview : public QDialog {
    Q_OBJECT
public:
    enum class ZoomCommand { ToPage, ToWidth, Fixed };

    // printerDialog null: Qt's printer dialog. dialogs: where a print that cannot start is
    // reported (null: not reported).
    TQRStandardPreview(const Report& report, PreviewOptions options, PrinterDialog* printerDialog,
                       platform::Dialogs* dialogs, QWidget* parent = nullptr);
    ~TQRStandardPreview() override;

    int currentPage() const;
    int pageCount() const;
    int zoom() const;
    bool setZoom(int percent); // false, and nothing changes, outside 2 to 2000
    ZoomCommand zoomCommand() const { return m_command; }
    bool isGenerating() const;
    QPrinter& printer() { return *m_printer; }
    PageView* pageView() const { return m_view; }
    ReportGenerator& generator() { return *m_generator; }

    // Handlers of the toolbar, the keys and the page view.
    void ZoomToFitClick();
    void ZoomToWidthClick();
    void ZoomTo100Click();
    void FirstPageClick();
    void PrevPageClick();
    void NextPageClick();
    void LastPageClick();
    void PrintSetupClick();
    void PrintClick();
    void ExitClick();
    bool FormKeyDown(QKeyEvent* event); // true when the key was a command
    void FormResize();
    void QRPreviewPageAvailable(int number);
    void QRPreviewProgressUpdate(int percent);
    void UpdatePageStatus();

signals:
    void previewEnded();
    void printProgressShown(QWidget* window); // the "Printing progress" window is up

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar(QVBoxLayout* layout);
    void buildStatusBar(QVBoxLayout* layout);
    void goTo(int page);
    void applyZoomCommand();
    void setPrintingControls(bool printing);

    const Report& m_report;
    const PreviewOptions m_options;
    PrinterDialog* m_printerDialog;
    std::unique_ptr<PrinterDialog> m_ownDialog;
    platform::Dialogs* m_dialogs;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<ReportGenerator> m_generator;
    PageView* m_view = nullptr;
    QLabel* m_progressPanel = nullptr;
    QLabel* m_pagePanel = nullptr;
    QLabel* m_titlePanel = nullptr;
    QToolButton* m_zoomFit = nullptr;
    QToolButton* m_zoomWidth = nullptr;
    QToolButton* m_zoom100 = nullptr;
    QToolButton* m_printSetup = nullptr;
    QToolButton* m_print = nullptr;
    QToolButton* m_exit = nullptr;
    ZoomCommand m_command = ZoomCommand::ToWidth;
    int m_lastProgress = 0;
    bool m_started = false;
    bool m_printing = false;
};

// Shows report in the preview window as options say and returns when the user has closed it.
// Returns the rows' text when they failed while the pages were made (the preview then showed
// the pages made so far), else an empty string.
QString previewReport(const Report& report, const PreviewOptions& options,
                      platform::Dialogs* dialogs, const platform::Screen& screen, QWidget* parent,
                      PrinterDialog* printerDialog = nullptr);

} // namespace korvex::report
