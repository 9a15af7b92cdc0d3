/*
 * Shows a report's pages while they are still being generated, and lets the user zoom, turn pages
 * and print. Generation starts when the window is first shown; pages arrive by signal, go to the
 * view and update the status bar. Printing generates the report again instead of reusing the pages
 * shown, so it has to wait until the preview's own run has ended. While a print runs, m_printing
 * blocks a second print, the printer setup and closing. previewReport wraps the window in one
 * modal call and returns the generator's error text.
 */
#include "report/tqrstandardpreview.h"

#include "platform/dialogs.h"
#include "platform/windowplace.h"
#include "report/generator.h"
#include "report/pageview.h"
#include "report/previewicons.h"
#include "report/printerdialog.h"
#include "report/printjob.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace korvex::report {

namespace {

constexpr int MinZoom = 2;
constexpr int MaxZoom = 2000;

QToolButton* button(QToolBar* bar, const char* name, PreviewIcon icon, const QString& tip) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setIcon(previewIcon(icon));
    b->setToolTip(tip);
    b->setAccessibleName(tip); // most buttons show only a picture
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
}

QLabel* panel(QStatusBar* bar, const char* name, int width, const QString& text,
              Qt::Alignment align) {
    auto* l = new QLabel(text, bar);
    l->setObjectName(QLatin1String(name));
    l->setFixedWidth(width);
    l->setAlignment(align | Qt::AlignVCenter);
    bar->addWidget(l);
    return l;
}

} // namespace

TQRStandardPreview::TQRStandardPreview(const Report& report, PreviewOptions options,
                                       PrinterDialog* printerDialog, platform::Dialogs* dialogs,
                                       QWidget* parent)
    : QDialog(parent), m_report(report), m_options(std::move(options)),
      m_printerDialog(printerDialog), m_dialogs(dialogs),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      m_generator(std::make_unique<ReportGenerator>(report, m_options.parameters)) {
    setObjectName(QStringLiteral("TQRStandardPreview"));
    setWindowTitle(report.title.isEmpty() ? QStringLiteral("Preview") : report.title);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    // A dialog passed in stays the caller's and must outlive the window. Without one the window
    // owns its own, so m_printerDialog can be used below without a null check.
    if (!m_printerDialog) {
        m_ownDialog = std::make_unique<QtPrinterDialog>();
        m_printerDialog = m_ownDialog.get();
    }
    m_printer->setPageSize(QPageSize(report.pageSize, QPageSize::Millimeter));
    m_printer->setPageOrientation(QPageLayout::Portrait);
    // The origin is then the corner of the paper, not of the printable area.
    m_printer->setFullPage(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolbar(layout);
    m_view = new PageView(this);
    m_view->setObjectName(QStringLiteral("QRPreview"));
    m_view->setAccessibleName(QStringLiteral("Page"));
    layout->addWidget(m_view, 1);
    buildStatusBar(layout);
    // The view gets the address of the generator's page list before generation has started;
    // pageArrived tells it later about each page announced.
    m_view->setPages(&m_generator->pages(), report.pageSize);

    // Both signals repeat the last zoom command, so a page fitted to the window stays fitted when
    // the view changes size.
    connect(m_view, &PageView::resized, this, &TQRStandardPreview::FormResize);
    connect(m_view, &PageView::focused, this, &TQRStandardPreview::FormResize);
    connect(m_generator.get(), &ReportGenerator::pageAvailable, this,
            &TQRStandardPreview::QRPreviewPageAvailable);
    connect(m_generator.get(), &ReportGenerator::progress, this,
            &TQRStandardPreview::QRPreviewProgressUpdate);
    connect(m_generator.get(), &ReportGenerator::finished, this,
            [this] { setPrintingControls(false); });
    // Generation does not start before showEvent, so the buttons are disabled here rather than
    // when it begins.
    setPrintingControls(true); // until the pages are there
    m_view->setFocus();
}

TQRStandardPreview::~TQRStandardPreview() {
    // A window destroyed without being closed never ran closeEvent, so the filter is taken off and
    // generation stopped here as well.
    qApp->removeEventFilter(this);
    m_generator->cancel();
}

void TQRStandardPreview::buildToolbar(QVBoxLayout* layout) {
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setIconSize(QSize(24, 24));
    bar->setMovable(false);
    m_zoomFit = button(bar, "ZoomFit", PreviewIcon::ZoomPage, QStringLiteral("Zoom to page"));
    m_zoomWidth =
        button(bar, "ZoomToWidth", PreviewIcon::ZoomWidth, QStringLiteral("Zoom to width"));
    m_zoom100 = button(bar, "Zoom100", PreviewIcon::Zoom100, QStringLiteral("100%"));
    // A button group is exclusive by default: checking one zoom button releases the other two, so
    // the click handlers just check their own.
    auto* group = new QButtonGroup(this);
    for (QToolButton* b : {m_zoomFit, m_zoomWidth, m_zoom100}) {
        b->setCheckable(true);
        group->addButton(b);
    }
    // This just marks the button. setChecked does not emit clicked, so no zoom is applied yet.
    m_zoomWidth->setChecked(true);
    bar->addSeparator();
    auto* first = button(bar, "FirstPage", PreviewIcon::First, QStringLiteral("First page"));
    auto* prev =
        button(bar, "PreviousPage", PreviewIcon::Previous, QStringLiteral("Previous page"));
    auto* next = button(bar, "ToolButton2", PreviewIcon::Next, QStringLiteral("Next page"));
    auto* last = button(bar, "LastPage", PreviewIcon::Last, QStringLiteral("Last page"));
    bar->addSeparator();
    m_printSetup =
        button(bar, "PrintSetup", PreviewIcon::PrinterSetup, QStringLiteral("Print setup"));
    m_print = button(bar, "Print", PreviewIcon::Printer, QStringLiteral("Print document"));
    m_print->setText(QStringLiteral("Print"));
    m_print->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addSeparator();
    m_exit = button(bar, "ExitButton", PreviewIcon::Close, QString());
    m_exit->setText(QStringLiteral("&Close"));
    // button() took the accessible name from the tip, which is empty here, so it is set again,
    // without the "&" of the shortcut.
    m_exit->setAccessibleName(QStringLiteral("Close"));
    m_exit->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(bar);

    connect(m_zoomFit, &QToolButton::clicked, this, &TQRStandardPreview::ZoomToFitClick);
    connect(m_zoomWidth, &QToolButton::clicked, this, &TQRStandardPreview::ZoomToWidthClick);
    connect(m_zoom100, &QToolButton::clicked, this, &TQRStandardPreview::ZoomTo100Click);
    connect(first, &QToolButton::clicked, this, &TQRStandardPreview::FirstPageClick);
    connect(prev, &QToolButton::clicked, this, &TQRStandardPreview::PrevPageClick);
    connect(next, &QToolButton::clicked, this, &TQRStandardPreview::NextPageClick);
    connect(last, &QToolButton::clicked, this, &TQRStandardPreview::LastPageClick);
    connect(m_printSetup, &QToolButton::clicked, this, &TQRStandardPreview::PrintSetupClick);
    connect(m_print, &QToolButton::clicked, this, &TQRStandardPreview::PrintClick);
    connect(m_exit, &QToolButton::clicked, this, &TQRStandardPreview::ExitClick);
}

void TQRStandardPreview::buildStatusBar(QVBoxLayout* layout) {
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    m_progressPanel = panel(bar, "pnlProgress", 40, QStringLiteral("0%"), Qt::AlignRight);
    m_pagePanel = panel(bar, "pnlPage", 120, QStringLiteral("Page"), Qt::AlignLeft);
    m_titlePanel = panel(bar, "pnlTitle", 50, QStringLiteral(" "), Qt::AlignLeft);
    layout->addWidget(bar);
}

int TQRStandardPreview::currentPage() const {
    return m_view->page();
}

int TQRStandardPreview::pageCount() const {
    return m_generator->pageCount();
}

int TQRStandardPreview::zoom() const {
    return m_view->zoom();
}

bool TQRStandardPreview::isGenerating() const {
    return m_generator->isRunning();
}

bool TQRStandardPreview::setZoom(int percent) {
    // A value out of range is refused, not clamped, and the zoom stays as it was. This also covers
    // a view without room, for which the fit commands work out 0.
    if (percent < MinZoom || percent > MaxZoom)
        return false;
    m_view->setZoom(percent);
    return true;
}

void TQRStandardPreview::applyZoomCommand() {
    const QSizeF page = m_view->pageSizeAt100();
    const QSize room = m_view->room();
    switch (m_command) {
    case ZoomCommand::ToPage: {
        // The smaller of the two percentages lets the whole page fit, with 5% to spare. A page of
        // 800 by 1000 in a room of 1200 by 600 gives 142.5 and 57, so the zoom is 57.
        const double w = 95.0 * room.width() / page.width();
        const double h = 95.0 * room.height() / page.height();
        setZoom(int(std::lround(std::min(w, h))));
        break;
    }
    case ZoomCommand::ToWidth:
        // Only the width counts, so the page may run below the view: 1200 of room for a page 800
        // wide gives 135.
        setZoom(int(std::lround(90.0 * room.width() / page.width())));
        break;
    // A fixed zoom survives a change of size; the page is merely laid out again below.
    case ZoomCommand::Fixed:
        break;
    }
    m_view->relayout();
}

void TQRStandardPreview::ZoomToFitClick() {
    // Remembered before it is applied, because applyZoomCommand reads it now and again at each
    // later resize.
    m_command = ZoomCommand::ToPage;
    m_zoomFit->setChecked(true);
    applyZoomCommand();
}

void TQRStandardPreview::ZoomToWidthClick() {
    m_command = ZoomCommand::ToWidth;
    m_zoomWidth->setChecked(true);
    applyZoomCommand();
}

void TQRStandardPreview::ZoomTo100Click() {
    // Without this the next resize would bring back the earlier fit and lose the 100%.
    m_command = ZoomCommand::Fixed;
    m_zoom100->setChecked(true);
    setZoom(100);
    m_view->relayout();
}

void TQRStandardPreview::FormResize() {
    applyZoomCommand();
}

void TQRStandardPreview::goTo(int page) {
    // The navigation handlers rely on this check: they pass the current page plus or minus one, or
    // a page count that may still be 0, without testing it themselves.
    if (page < 1 || page > pageCount())
        return;
    m_view->setPage(page);
    UpdatePageStatus();
}

void TQRStandardPreview::FirstPageClick() {
    goTo(1);
}

void TQRStandardPreview::PrevPageClick() {
    goTo(currentPage() - 1);
}

void TQRStandardPreview::NextPageClick() {
    goTo(currentPage() + 1);
}

void TQRStandardPreview::LastPageClick() {
    goTo(pageCount());
}

void TQRStandardPreview::UpdatePageStatus() {
    m_pagePanel->setText(QStringLiteral("Page %1 of %2").arg(currentPage()).arg(pageCount()));
    m_titlePanel->setText(m_report.title);
}

void TQRStandardPreview::QRPreviewPageAvailable(int number) {
    m_view->pageArrived(number);
    // The page count grows during generation, so the "of" part is rewritten with each arrival even
    // when the page shown stays the same.
    UpdatePageStatus();
}

void TQRStandardPreview::QRPreviewProgressUpdate(int percent) {
    // Both ends clear the panel. In between, the text changes only when at least 5 points have
    // passed since the last one shown: from 0, 3 is skipped, 6 shown, 10 skipped and 11 shown.
    if (percent == 0 || percent == 100) {
        m_progressPanel->clear();
    } else if (percent >= m_lastProgress + 5) {
        m_progressPanel->setText(QString::number(percent) + QLatin1Char('%'));
        m_lastProgress = percent;
    }
}

void TQRStandardPreview::setPrintingControls(bool busy) {
    m_print->setEnabled(!busy);
    m_printSetup->setEnabled(!busy);
    // Closing depends on m_printing, not on busy: a preview still generating may be closed, a
    // running print may not. Callers therefore change m_printing before they call this.
    m_exit->setEnabled(!m_printing);
}

void TQRStandardPreview::PrintSetupClick() {
    if (m_printing)
        return;
    // Until generation has finished the page count is not final, so 0 is passed instead.
    m_printerDialog->setup(*m_printer, m_generator->isFinished() ? pageCount() : 0, this);
}

void TQRStandardPreview::PrintClick() {
    // The preview's own walk over the table must end before another starts.
    if (m_printing || m_generator->isRunning())
        return;
    // run() turns the event loop, so clicks and keys can come back into this window before it
    // returns. The flag has to be up by then.
    m_printing = true;
    setPrintingControls(true);
    PrintJob job(m_report, m_options.parameters, *m_printer, this);
    connect(&job, &PrintJob::progressWindowShown, this, &TQRStandardPreview::printProgressShown);
    const PrintJob::Result result = job.run(m_options.printProgress);
    // Lowered before the controls are updated, or the Close button would stay disabled.
    m_printing = false;
    setPrintingControls(false);
    if (!m_dialogs)
        return;
    // A failure is reported wherever the print went. A cancelled one is reported just for a
    // printer, which may already have been sent pages; a cancelled file print ends without a
    // message.
    if (result == PrintJob::Result::Failed)
        m_dialogs->error(job.error());
    else if (result == PrintJob::Result::Cancelled && !job.toFile())
        m_dialogs->information(PrintJob::cancelledText(job.printedPages()));
}

void TQRStandardPreview::ExitClick() {
    close();
}

bool TQRStandardPreview::FormKeyDown(QKeyEvent* event) {
    // Keys on the numeric pad carry a modifier of their own. Without removing it, Ctrl with the
    // pad's Page Up would not count as Ctrl alone and would go back one page instead of to the
    // first.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrlOnly = mods == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape takes the same way as the Close button, so closeEvent can refuse it during a
        // print.
        ExitClick();
        return true;
    case Qt::Key_PageUp:
        ctrlOnly ? FirstPageClick() : PrevPageClick();
        return true;
    case Qt::Key_PageDown:
        ctrlOnly ? LastPageClick() : NextPageClick();
        return true;
    case Qt::Key_Home:
        FirstPageClick();
        return true;
    case Qt::Key_End:
        LastPageClick();
        return true;
    default:
        return false;
    }
}

// The window sees its keys before its controls do.
bool TQRStandardPreview::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the application and sees the events of other windows too. Comparing
    // window() leaves their keys alone, such as those typed in the progress window, and
    // isWidgetType() has to come before the cast.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        return FormKeyDown(static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

void TQRStandardPreview::keyPressEvent(QKeyEvent* event) {
    if (!FormKeyDown(event))
        QDialog::keyPressEvent(event);
}

void TQRStandardPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // This runs each time the window is shown. Installing the same filter again does not make it
    // run twice, and m_started keeps a later show from starting generation over.
    qApp->installEventFilter(this);
    if (!m_started) {
        m_started = true;
        m_lastProgress = 0;
        m_generator->start();
    }
}

void TQRStandardPreview::closeEvent(QCloseEvent* event) {
    if (m_printing) {
        // An ignored close event leaves the window open, so the job in PrintClick, which uses this
        // window's printer and options, can finish.
        event->ignore();
        return;
    }
    qApp->removeEventFilter(this);
    // Generation is stopped before previewEnded goes out, so listeners hear of the end after the
    // cancel request.
    m_generator->cancel();
    emit previewEnded();
    QDialog::closeEvent(event);
}

QString previewReport(const Report& report, const PreviewOptions& options,
                      platform::Dialogs* dialogs, const platform::Screen& screen, QWidget* parent,
                      PrinterDialog* printerDialog) {
    // The window keeps a reference to report and copies options. exec() returns when the window is
    // closed, so the report has to live just as long as this call.
    TQRStandardPreview window(report, options, printerDialog, dialogs, parent);
    if (options.maximized)
        window.setWindowState(Qt::WindowMaximized);
    else
        platform::sizeToWorkArea(window, screen, 0.8);
    window.exec();
    // Read while the window still exists, since the generator goes with it.
    return window.generator().error();
}

} // namespace korvex::report
