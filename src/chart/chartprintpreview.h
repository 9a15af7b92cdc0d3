#pragma once

#include "chart/chartpage.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace korvex::platform {
class Screen;
}

namespace korvex::chart {

class ChartPageView;

// The chart's print preview: the page as it will print, with a printer choice, the printer's
// setup, the paper orientation (landscape when it opens), margins in percent of the page,
// "Print" of the whole chart on one page with these settings, and "Close". Modal; the chart is
// only read.
class ChartPrintPreview : public QDialog {
    Q_OBJECT
public:
    // The printer's own settings dialog; true on OK. The real one is Qt's printer dialog, its
    // button reading "OK".
    using PrinterSetup = std::function<bool(QPrinter& printer, QWidget* parent)>;

    // It opens sized to a share of screen's work area.
    ChartPrintPreview(const GanttView& view, const GanttStyle& style,
                      const platform::Screen& screen, QWidget* parent = nullptr);
    ~ChartPrintPreview() override;

    QPrinter& printer() { return *m_printer; }
    PageMargins margins() const;
    void setPrinterSetup(PrinterSetup setup) { m_setup = std::move(setup); }

    // Handlers.
    void cbPrinterChange();
    void btnSetupClick();
    void OrientationClick();
    void MarginsChange();
    // False when the print could not be made (printFailed says why); a file is then left as it
    // was, and the printer keeps its settings for another try.
    bool PrintClick();
    void CloseClick();

signals:
    void printFailed(const QString& message);

private:
    void showSettings(); // the controls follow the printer

    const GanttView& m_view;
    const GanttStyle& m_style;
    std::unique_ptr<QPrinter> m_printer;
    PrinterSetup m_setup;
    QComboBox* cbPrinter = nullptr;
    QPushButton* btnSetup = nullptr;
    QRadioButton* rbPortrait = nullptr;
    QRadioButton* rbLandscape = nullptr;
    QSpinBox* seLeft = nullptr;
    QSpinBox* seTop = nullptr;
    QSpinBox* seRight = nullptr;
    QSpinBox* seBottom = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnClose = nullptr;
    ChartPageView* m_page = nullptr;
};

} // namespace korvex::chart
