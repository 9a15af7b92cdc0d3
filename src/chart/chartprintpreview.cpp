/*
 * Shows a dialog with the chart on its page and prints that page. One QPrinter holds the printer,
 * paper and orientation: the controls write to it and showSettings() reads it back, while the
 * margins are kept only in their four spin boxes. The preview and PrintClick() draw through the
 * same paintChartPage() with the same margins, view and style, so they differ in resolution and
 * not in layout. Handlers that change a setting end by repainting the page.
 */
#include "chart/chartprintpreview.h"

#include "platform/printsetup.h"
#include "platform/printtarget.h"
#include "platform/windowplace.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korvex::chart {

// The page as it will print: the paper in its orientation, the margins dotted, the chart inside.
class ChartPageView : public QWidget {
public:
    // Keeps references to the view, style and printer, so all three must outlive this widget. The
    // owner is kept to ask for the margins at each painting.
    ChartPageView(const GanttView& view, const GanttStyle& style, const QPrinter& printer,
                  ChartPrintPreview* owner)
        : QWidget(owner), m_view(view), m_style(style), m_printer(printer), m_owner(owner) {
        setObjectName(QStringLiteral("pnlPage"));
        setAccessibleName(QStringLiteral("Page"));
        setMinimumSize(200, 200);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Mid));
        // fullRect() is the whole sheet with its orientation applied, without taking off the
        // printer's margins. An empty size is turned away because the scale divides by it.
        const QSizeF paperMm = m_printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
        if (paperMm.isEmpty())
            return;
        constexpr double Room = 12;
        // The smaller ratio lets the sheet fit both ways with Room on each side. In a widget of
        // 624 x 424 an A4 sheet lying down (297 x 210 mm) gets min(600 / 297, 400 / 210) = 1.905
        // pixels per mm, about 566 x 400 pixels.
        const double scale = std::min((width() - 2 * Room) / paperMm.width(),
                                      (height() - 2 * Room) / paperMm.height());
        if (scale <= 0)
            return;
        QRectF paper(QPointF(), paperMm * scale);
        paper.moveCenter(QRectF(rect()).center());
        // The shadow is drawn first and shifted by 3 pixels, so the white sheet leaves only its
        // right and lower edges showing.
        p.fillRect(paper.translated(3, 3), palette().color(QPalette::Shadow));
        p.fillRect(paper, Qt::white);
        const PageMargins margins = m_owner->margins();
        // The resolution is the sheet's pixels over its width in inches (25.4 mm each). At 1.905
        // pixels per mm that is about 48 dpi, so the chart is drawn at about half its size on a 96
        // dpi screen.
        paintChartPage(p, paper, paper.width() / (paperMm.width() / 25.4), margins, m_view,
                       m_style);
        p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // chartArea() also places the chart inside paintChartPage(), so the dotted frame lies
        // exactly at its edge. It is drawn last to stay visible over the chart.
        p.drawRect(chartArea(paper, margins));
    }

private:
    const GanttView& m_view;
    const GanttStyle& m_style;
    const QPrinter& m_printer;
    ChartPrintPreview* m_owner;
};

namespace {

QSpinBox* percentBox(const char* name, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, 45); // two opposite margins leave at least a tenth of the page
    box->setSuffix(QStringLiteral(" %"));
    return box;
}

} // namespace

ChartPrintPreview::ChartPrintPreview(const GanttView& view, const GanttStyle& style,
                                     const platform::Screen& screen, QWidget* parent)
    : QDialog(parent), m_view(view), m_style(style),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("ChartPrintPreview"));
    setWindowTitle(QStringLiteral("Print preview"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // With full page on, the painter's origin is the corner of the paper and not of the printable
    // area, which PrintClick() relies on when it places the page at 0, 0.
    m_printer->setFullPage(true);
    m_printer->setPageOrientation(QPageLayout::Landscape);
    m_setup = [](QPrinter& printer, QWidget* owner) {
        return platform::execPrintSetup(printer, 0, owner);
    };

    auto* settings = new QWidget(this);
    settings->setObjectName(QStringLiteral("pnlSettings"));
    auto* column = new QVBoxLayout(settings);
    column->setContentsMargins(0, 0, 0, 0);

    auto* printerBox = new QGroupBox(QStringLiteral("Printer"), settings);
    auto* printerLayout = new QVBoxLayout(printerBox);
    cbPrinter = new QComboBox(printerBox);
    cbPrinter->setObjectName(QStringLiteral("cbPrinter"));
    cbPrinter->setAccessibleName(QStringLiteral("Printer"));
    cbPrinter->addItems(QPrinterInfo::availablePrinterNames());
    printerLayout->addWidget(cbPrinter);
    btnSetup = new QPushButton(QStringLiteral("&Setup..."), printerBox);
    btnSetup->setObjectName(QStringLiteral("btnSetup"));
    printerLayout->addWidget(btnSetup);
    column->addWidget(printerBox);

    auto* orientationBox = new QGroupBox(QStringLiteral("Orientation"), settings);
    auto* orientationLayout = new QVBoxLayout(orientationBox);
    rbPortrait = new QRadioButton(QStringLiteral("&Portrait"), orientationBox);
    rbPortrait->setObjectName(QStringLiteral("rbPortrait"));
    rbLandscape = new QRadioButton(QStringLiteral("&Landscape"), orientationBox);
    rbLandscape->setObjectName(QStringLiteral("rbLandscape"));
    orientationLayout->addWidget(rbPortrait);
    orientationLayout->addWidget(rbLandscape);
    column->addWidget(orientationBox);

    auto* marginsBox = new QGroupBox(QStringLiteral("Margins (% of the page)"), settings);
    auto* marginsLayout = new QGridLayout(marginsBox);
    seLeft = percentBox("seLeft", marginsBox);
    seTop = percentBox("seTop", marginsBox);
    seRight = percentBox("seRight", marginsBox);
    seBottom = percentBox("seBottom", marginsBox);
    // The boxes start from the defaults in PageMargins, so these are set in one place. The boxes
    // hold whole percents, and a fraction in a default would be cut off.
    const PageMargins initial;
    seLeft->setValue(int(initial.left));
    seTop->setValue(int(initial.top));
    seRight->setValue(int(initial.right));
    seBottom->setValue(int(initial.bottom));
    const auto place = [&](const QString& text, QSpinBox* box, int row) {
        auto* label = new QLabel(text, marginsBox);
        // The buddy makes the letter marked with & in the label move the focus to the box.
        label->setBuddy(box);
        marginsLayout->addWidget(label, row, 0);
        marginsLayout->addWidget(box, row, 1);
    };
    place(QStringLiteral("L&eft"), seLeft, 0);
    place(QStringLiteral("&Top"), seTop, 1);
    place(QStringLiteral("&Right"), seRight, 2);
    place(QStringLiteral("&Bottom"), seBottom, 3);
    column->addWidget(marginsBox);
    column->addStretch(1);

    btnPrint = new QPushButton(QStringLiteral("Print"), settings);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    // Push buttons in a dialog are auto-default unless told otherwise. Turned off here and for
    // Close, so that Enter in a margin box neither prints nor closes.
    btnPrint->setAutoDefault(false);
    btnClose = new QPushButton(QStringLiteral("Close"), settings);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    column->addWidget(btnPrint);
    column->addWidget(btnClose);

    m_page = new ChartPageView(m_view, m_style, *m_printer, this);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(settings);
    layout->addWidget(m_page, 1);

    // addItems() has already selected the first printer in the list. As the signals are connected
    // only below, that choice never reaches m_printer, and this call replaces it with the printer
    // really set.
    showSettings();
    connect(cbPrinter, &QComboBox::currentTextChanged, this, &ChartPrintPreview::cbPrinterChange);
    connect(btnSetup, &QPushButton::clicked, this, &ChartPrintPreview::btnSetupClick);
    // The two buttons exclude each other, so rbPortrait toggles whichever is clicked, and one
    // connection is enough. Connecting both would run the handler twice.
    connect(rbPortrait, &QRadioButton::toggled, this, &ChartPrintPreview::OrientationClick);
    for (QSpinBox* box : {seLeft, seTop, seRight, seBottom})
        connect(box, &QSpinBox::valueChanged, this, &ChartPrintPreview::MarginsChange);
    connect(btnPrint, &QPushButton::clicked, this, &ChartPrintPreview::PrintClick);
    connect(btnClose, &QPushButton::clicked, this, &ChartPrintPreview::CloseClick);

    platform::sizeToWorkArea(*this, screen, 0.8);
}

ChartPrintPreview::~ChartPrintPreview() = default;

PageMargins ChartPrintPreview::margins() const {
    return {double(seLeft->value()), double(seTop->value()), double(seRight->value()),
            double(seBottom->value())};
}

// The signals are blocked because the controls are only following the printer here. Without this,
// setting the combo box would run cbPrinterChange(), which calls this method again. The repaint is
// asked for directly for the same reason.
void ChartPrintPreview::showSettings() {
    const QSignalBlocker printerQuiet(cbPrinter);
    const QSignalBlocker portraitQuiet(rbPortrait);
    const QSignalBlocker landscapeQuiet(rbLandscape);
    // findText() gives -1 for a printer that is not in the list, which leaves the box without a
    // selection; cbPrinterChange() ignores that state.
    cbPrinter->setCurrentIndex(cbPrinter->findText(m_printer->printerName()));
    const bool landscape = m_printer->pageLayout().orientation() == QPageLayout::Landscape;
    rbLandscape->setChecked(landscape);
    rbPortrait->setChecked(!landscape);
    m_page->update();
}

void ChartPrintPreview::cbPrinterChange() {
    if (cbPrinter->currentIndex() < 0)
        return;
    // Another printer keeps the chosen orientation.
    const QPageLayout::Orientation orientation = m_printer->pageLayout().orientation();
    // The orientation is read before this call and set again after it, since choosing a printer
    // can bring in other page settings. showSettings() then shows what the printer has accepted.
    m_printer->setPrinterName(cbPrinter->currentText());
    m_printer->setPageOrientation(orientation);
    showSettings();
}

void ChartPrintPreview::btnSetupClick() {
    // The setup works on the printer itself and may change how the page is measured, so full page
    // is set again once it is accepted. The controls are read back in either case.
    if (m_setup(*m_printer, this))
        m_printer->setFullPage(true);
    showSettings();
}

void ChartPrintPreview::OrientationClick() {
    m_printer->setPageOrientation(rbLandscape->isChecked() ? QPageLayout::Landscape
                                                           : QPageLayout::Portrait);
    m_page->update();
}

// Nothing is stored: the repaint reads the new values through margins().
void ChartPrintPreview::MarginsChange() {
    m_page->update();
}

// Runs in a fixed order: prepare the target, begin, paint, end, commit. A failure at prepare,
// begin or commit emits printFailed with the target's error and returns false, and the dialog
// stays open either way.
bool ChartPrintPreview::PrintClick() {
    platform::PrintTarget target(*m_printer);
    if (!target.prepare()) {
        emit printFailed(target.error());
        return false;
    }
    QPainter painter; // ends before the target goes
    if (!painter.begin(m_printer.get())) {
        // The target is told of the failure before its error is read for the message.
        target.beginFailed();
        emit printFailed(target.error());
        return false;
    }
    // Only the size of the paper is taken, in the printer's own pixels, and placed at the origin.
    // At a resolution of 600 the chart is then scaled by 600 / 96 = 6.25.
    const QRectF paper(QPointF(), m_printer->paperRect(QPrinter::DevicePixel).size());
    paintChartPage(painter, paper, m_printer->resolution(), margins(), m_view, m_style);
    // Ended by hand because the painter is still in scope at commit(), and the drawing is complete
    // only after end().
    painter.end();
    if (!target.commit()) {
        emit printFailed(target.error());
        return false;
    }
    return true;
}

void ChartPrintPreview::CloseClick() {
    // The dialog closes as accepted whether or not anything was printed, so its result does not
    // tell the caller about printing.
    accept();
}

} // namespace korvex::chart
