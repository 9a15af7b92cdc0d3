/*
 * Builds the scheduling window: menu bar, entry band for new series, navigation buttons, Gantt
 * chart, occurrence list and a side panel for one occurrence. FormCreate makes the parts in a set
 * order, opens the Schedule table and leaves the list and the panel hidden. The list's model and
 * the panel's edits share one table handle, m_schedule, so they are deleted before it. Buttons
 * reach their handlers by signals, while lost focus, right clicks, F10 and presses on the stars
 * come in through eventFilter. The entry band is placed once; resizing moves only the chart, the
 * list and the panel.
 */
#include "scheduling/tfmschemal.h"

#include "chart/ganttchartwidget.h"
#include "dbwidgets/datasource.h"
#include "dbwidgets/datefield.h"
#include "dbwidgets/dbedit.h"
#include "dbwidgets/dbgrid.h"
#include "dbwidgets/spinfield.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/windowplace.h"
#include "scheduling/gantdatapanel.h"
#include "scheduling/schedulefields.h"
#include "scheduling/scheduletable.h"
#include "scheduling/series.h"
#include "scheduling/timetypes.h"
#include "store/catalogue.h"
#include "store/table.h"
#include "store/tablemodel.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvex::scheduling {

using store::DbError;
using store::Table;

namespace {
constexpr int Gap = 10;

// Labels in the entry band are in no layout, so the label is sized here at once: placeControls
// reads its width and height to place its neighbours.
QLabel* makeLabel(const QString& text, const QString& name, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    label->adjustSize();
    return label;
}

QPushButton* makeButton(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // In a QDialog a push button is auto-default unless told otherwise, and Enter in a field would
    // then press one.
    b->setAutoDefault(false);
    b->resize(80, 26);
    return b;
}

// Both type lists are made five rows high, so Interval with four words and Duration with five look
// alike and need no scroll bars. The words are added before the height is worked out, because the
// row height is taken from the first of them.
QListWidget* makeTypeList(const QString& name, const QStringList& words, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->addItems(words);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int rowHeight = list->sizeHintForRow(0);
    list->setFixedHeight(rowHeight * 5 + 2 * list->frameWidth() + 4);
    return list;
}
} // namespace

TfmSchemal::TfmSchemal(const platform::Services& services, const platform::AppValues& values,
                       QWidget* owner)
    : QDialog(owner), m_services(services), m_values(values) {
    setObjectName(QStringLiteral("TfmSchemal"));
    setWindowTitle(tr("Scheduling"));
    // Closing only hides the window. The object lives on with its controls and table until its
    // owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    FormCreate();
}

TfmSchemal::~TfmSchemal() {
    // From here on the window's widgets may still send events as they go (a focused field loses
    // its focus), but the window no longer looks at them: its panel is half gone.
    m_going = true;
    // The views go before the table they show; closing the table drops a pending change.
    delete gdSchema;
    // Each pointer is cleared once its object is gone, so that the null tests in resizeEvent and
    // scheduleReady stay true while the rest is taken down.
    gdSchema = nullptr;
    delete pnlGantdata;
    pnlGantdata = nullptr;
    delete m_scheduleModel;
    m_scheduleModel = nullptr;
    delete m_schedule;
    m_schedule = nullptr;
}

// The order matters. The table comes first because the list's model and the panel are given its
// pointer, the menu bar before the sizing that adds its height, and all controls before
// placeControls, which reads their sizes. Opening the table comes after that, so a failure still
// leaves a complete window.
void TfmSchemal::FormCreate() {
    m_schedule = new Table(this);
    m_schedule->setObjectName(QStringLiteral("dbSchedule"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    buildMenus();
    outer->setMenuBar(m_menuBar);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("pnlClient"));
    outer->addWidget(m_client);

    buildEntryBand();
    buildNavigation();
    buildListAndChart();
    // Built last of the parts: resizeEvent takes a non-null pnlGantdata as the sign that
    // everything placeChart touches exists.
    buildOccurrencePanel();

    // The window fills the work area: below the caption and the menu bar the work-area height,
    // which already leaves room for the caption down to the task bar.
    platform::fillWorkArea(*this, m_services.screen,
                           m_values.workAreaHeight + m_menuBar->sizeHint().height());
    placeControls();

    // Opening the table is the step that may fail; what follows still runs.
    try {
        scheduling::openSchedule(*m_schedule, m_values.folders.databases);
    } catch (const DbError& e) {
        // The error is shown and construction goes on with a closed table, which scheduleReady
        // reports as not ready.
        showDbError(e.message());
    }
    for (dbwidgets::DbEdit* e : pnlGantdata->edits())
        e->reload();
    // The event edit is not among edits(), so it is reloaded on its own.
    pnlGantdata->dbedHandelse->reload();

    // Row 0 is Week in the interval list and Day in the duration list, so both start with a word
    // selected.
    lboxIntervall->setCurrentRow(0);
    lBoxLangd->setCurrentRow(0);
    const QDate today = m_services.clock.today();
    dtpDatum->setDate(today);
    // The chart opens on a span of 360 days with today a quarter of the way in: 90 days back and
    // 270 ahead.
    Chart1->view().setDateRange(today.addDays(-90), today.addDays(270));
    ChartUpdate();
    BarClicked = false;
    edBeteckning->setEnabled(false);
    edChecklista->setEnabled(false);
    pnlLista->hide();
    pnlGantdata->hide();
}

void TfmSchemal::buildMenus() {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MainMenu1"));
    mnAter = m_menuBar->addAction(tr("Exit"));
    mnAter->setObjectName(QStringLiteral("mnAter"));
    connect(mnAter, &QAction::triggered, this, &TfmSchemal::mnAterClick);
    mnUtskrift = m_menuBar->addAction(tr("Print"));
    mnUtskrift->setObjectName(QStringLiteral("mnUtskrift"));
    mnUtskrift->setEnabled(false); // until a print opener is plugged in
    connect(mnUtskrift, &QAction::triggered, this, &TfmSchemal::mnUtskriftClick);
    mnHjalp = m_menuBar->addAction(tr("Help"));
    mnHjalp->setObjectName(QStringLiteral("mnHjalp"));
    connect(mnHjalp, &QAction::triggered, this, &TfmSchemal::mnHjalpClick);
    // The window context lets F1 work whichever control in the window has the focus. It runs the
    // same handler as the Help menu entry.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, &TfmSchemal::mnHjalpClick);
}

// The controls are children of m_client without a layout. Each gets its size here, and
// placeControls gives it a position from those sizes.
void TfmSchemal::buildEntryBand() {
    QWidget* c = m_client;
    btnNy = makeButton(tr("New"), QStringLiteral("btnNy"), c);
    connect(btnNy, &QPushButton::clicked, this, &TfmSchemal::btnNyClick);
    btnRadera = makeButton(tr("Delete"), QStringLiteral("btnRadera"), c);
    connect(btnRadera, &QPushButton::clicked, this, &TfmSchemal::btnRaderaClick);

    edBeteckning = new QLineEdit(c);
    edBeteckning->setObjectName(QStringLiteral("edBeteckning"));
    // The same limit that cutToSize applies to the event when a series is built, so what is typed
    // here is not shortened later.
    edBeteckning->setMaxLength(EventNameSize);
    edBeteckning->resize(200, edBeteckning->sizeHint().height());
    // Lets eventFilter see the focus leave the field, which sets off the check of the name.
    edBeteckning->installEventFilter(this);
    lbBeteckning = makeLabel(tr("Event"), QStringLiteral("lbBeteckning"), edBeteckning, c);

    edChecklista = new QLineEdit(c);
    edChecklista->setObjectName(QStringLiteral("edChecklista"));
    edChecklista->setMaxLength(ChecklistNameSize);
    edChecklista->resize(200, edChecklista->sizeHint().height());
    // Without a context menu the right click arrives as a mouse press, which eventFilter turns
    // into picking a checklist.
    edChecklista->setContextMenuPolicy(Qt::PreventContextMenu);
    edChecklista->setToolTip(tr("Press right mouse button or F10 to pick a checklist"));
    edChecklista->installEventFilter(this);
    lbChecklista = makeLabel(tr("Checklist"), QStringLiteral("lbChecklista"), edChecklista, c);
    lbStar = new QLabel(QStringLiteral("*"), c);
    lbStar->setObjectName(QStringLiteral("lbStar"));
    lbStar->setToolTip(QStringLiteral("Tryck för upplysningar."));
    lbStar->setCursor(Qt::PointingHandCursor);
    lbStar->adjustSize();
    // A label sends no clicked signal, so eventFilter catches the press on the star.
    lbStar->installEventFilter(this);

    // Makes one titled box with a type list and a quantity below it. The box is returned, while
    // the list and the spin field are handed back through the reference parameters, which are the
    // window's own members.
    auto typePanel = [&](const QString& title, const QString& panelName, const QString& listName,
                         const QStringList& words, const QString& spinName, QListWidget*& list,
                         dbwidgets::SpinField*& spin) {
        auto* box = new QGroupBox(title, c);
        box->setObjectName(panelName);
        list = makeTypeList(listName, words, box);
        list->setAccessibleName(title); // captioned by its panel, not by a label
        spin = new dbwidgets::SpinField(box);
        spin->setObjectName(spinName);
        auto* grid = new QVBoxLayout(box);
        grid->setContentsMargins(8, 6, 8, 8);
        grid->setSpacing(2);
        grid->addWidget(list);
        grid->addSpacing(4);
        grid->addWidget(makeLabel(tr("Quantity"), spinName + QStringLiteral("Label"), spin, box));
        grid->addWidget(spin);
        box->setFixedWidth(120);
        // Settles the height of the box now, because placeControls lines up the rest of the band
        // by it.
        box->adjustSize();
        return box;
    };
    using namespace timetypes;
    // An interval has no Day, so the shortest step between two occurrences is a week; a duration
    // may be counted in days.
    pnlIntervall = typePanel(tr("Interval"), QStringLiteral("pnlIntervall"),
                             QStringLiteral("lboxIntervall"), {Week, Month, Quarter, Year},
                             QStringLiteral("seIntervall"), lboxIntervall, seIntervall);
    pnlLangd =
        typePanel(tr("Duration"), QStringLiteral("pnlLangd"), QStringLiteral("lBoxLangd"),
                  {Day, Week, Month, Quarter, Year}, QStringLiteral("seLangd"), lBoxLangd, seLangd);

    dtpDatum = new dbwidgets::DateField(c);
    dtpDatum->setObjectName(QStringLiteral("dtpDatum"));
    dtpDatum->setDialogs(&m_services.dialogs);
    dtpDatum->resize(120, dtpDatum->sizeHint().height());
    lbDatum = makeLabel(tr("First date"), QStringLiteral("lbDatum"), dtpDatum, c);

    seAntal = new dbwidgets::SpinField(c);
    seAntal->setObjectName(QStringLiteral("seAntal"));
    seAntal->resize(80, seAntal->sizeHint().height());
    lbAntal = makeLabel(tr("Number of repetitions"), QStringLiteral("lbAntal"), seAntal, c);

    btnSave = makeButton(tr("Save"), QStringLiteral("btnSave"), c);
    connect(btnSave, &QPushButton::clicked, this, &TfmSchemal::btnSaveClick);
    btnVisaTabell = makeButton(tr("Show list"), QStringLiteral("btnVisaTabell"), c);
    connect(btnVisaTabell, &QPushButton::clicked, this, &TfmSchemal::btnVisaTabellClick);
    btnDoljTabell = makeButton(tr("Hide list"), QStringLiteral("btnDoljTabell"), c);
    connect(btnDoljTabell, &QPushButton::clicked, this, &TfmSchemal::btnDoljTabellClick);

    // Tab follows the order of filling in an event: name, checklist, interval, duration, first
    // date, repetitions. The buttons are not part of this chain.
    setTabOrder(edBeteckning, edChecklista);
    setTabOrder(edChecklista, lboxIntervall);
    setTabOrder(lboxIntervall, seIntervall);
    setTabOrder(seIntervall, lBoxLangd);
    setTabOrder(lBoxLangd, seLangd);
    setTabOrder(seLangd, dtpDatum);
    setTabOrder(dtpDatum, seAntal);
}

void TfmSchemal::buildNavigation() {
    pnlGrafik = new QGroupBox(tr("Graphics"), m_client);
    pnlGrafik->setObjectName(QStringLiteral("pnlGrafik"));
    // Makes one navigation button, which shows an arrow if one is given and the text otherwise.
    // The hint doubles as the accessible name, since neither an arrow nor a sign says what the
    // button does.
    auto button = [&](const QString& name, const QString& hint, Qt::ArrowType arrow,
                      const QString& text, void (TfmSchemal::*handler)()) {
        auto* b = new QToolButton(pnlGrafik);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        b->setFixedSize(30, 30);
        if (arrow != Qt::NoArrow)
            b->setArrowType(arrow);
        else
            b->setText(text);
        // A click here leaves the focus where it is, so zooming or panning while a field is being
        // filled in does not count as leaving that field.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
        connect(b, &QToolButton::clicked, this, handler);
        return b;
    };
    sbZoomIn = button(QStringLiteral("sbZoomIn"), tr("Zoom in"), Qt::NoArrow, QStringLiteral("+"),
                      &TfmSchemal::sbZoomInClick);
    sbZoomOut = button(QStringLiteral("sbZoomOut"), tr("Zoom out"), Qt::NoArrow,
                       QStringLiteral("−"), &TfmSchemal::sbZoomOutClick);
    sbUp = button(QStringLiteral("sbUp"), tr("Pan up"), Qt::UpArrow, {}, &TfmSchemal::sbUpClick);
    sbDown = button(QStringLiteral("sbDown"), tr("Pan down"), Qt::DownArrow, {},
                    &TfmSchemal::sbDownClick);
    sbLeft = button(QStringLiteral("sbLeft"), QStringLiteral("Pan  left"), Qt::LeftArrow, {},
                    &TfmSchemal::sbLeftClick);
    sbRight = button(QStringLiteral("sbRight"), tr("Pan right"), Qt::RightArrow, {},
                     &TfmSchemal::sbRightClick);
    // The plus and minus signs are set bold and 1.3 times as large, as they have to stand beside
    // the drawn arrows.
    QFont zoomFont = sbZoomIn->font();
    zoomFont.setBold(true);
    zoomFont.setPointSizeF(zoomFont.pointSizeF() * 1.3);
    sbZoomIn->setFont(zoomFont);
    sbZoomOut->setFont(zoomFont);

    // A cross: zoom buttons in the top corners, up and down in the middle column, left and
    // right on either side of them.
    auto* grid = new QGridLayout(pnlGrafik);
    grid->setContentsMargins(8, 4, 8, 8);
    grid->setSpacing(2);
    grid->addWidget(sbZoomIn, 0, 0);
    grid->addWidget(sbZoomOut, 0, 2);
    grid->addWidget(sbUp, 1, 1);
    grid->addWidget(sbLeft, 2, 0);
    grid->addWidget(sbRight, 2, 2);
    grid->addWidget(sbDown, 3, 1);
    pnlGrafik->setFixedWidth(130);
}

void TfmSchemal::buildListAndChart() {
    Chart1 = new chart::GanttChartWidget(m_client);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setAccessibleName(tr("Schedule chart"));
    connect(Chart1, &chart::GanttChartWidget::barClicked, this, &TfmSchemal::Series1Click);
    connect(Chart1, &chart::GanttChartWidget::clicked, this, &TfmSchemal::Chart1Click);

    pnlLista = new QWidget(m_client);
    pnlLista->setObjectName(QStringLiteral("pnlLista"));
    auto* box = new QVBoxLayout(pnlLista);
    box->setContentsMargins(0, 0, 0, 0);
    // The list looks at the same table handle as the occurrence panel, not at a second one. The
    // destructor therefore deletes the grid first, then this model and at last the table.
    m_scheduleModel = new dbwidgets::DataSource(m_schedule, this);
    m_scheduleModel->setObjectName(QStringLiteral("dsSchedule"));
    m_scheduleModel->setRowGoneText(OccurrenceGone);
    // Errors the model meets are signalled rather than thrown, so they are passed on to the error
    // dialog here.
    connect(m_scheduleModel, &store::TableModel::failed, this,
            [this](const QString& message) { m_services.dialogs.error(message); });
    gdSchema = new dbwidgets::DbGrid(pnlLista);
    gdSchema->setObjectName(QStringLiteral("gdSchema"));
    gdSchema->setAccessibleName(tr("Occurrences"));
    gdSchema->setDataSource(m_scheduleModel,
                            {fields::StartDate, fields::Event, fields::Checklist, fields::Duration,
                             fields::TimeType, fields::Finished});
    box->addWidget(gdSchema);
}

// Places the entry band by reading positions already set, so each control must be moved before the
// ones that lean on it. For example, New lies at 10, 10 and is 80 by 26, so Delete starts at y =
// 36 and the event caption at x = 100.
void TfmSchemal::placeControls() {
    const auto below = [](const QWidget* w, int space = 0) { return w->y() + w->height() + space; };
    const auto rightOf = [](const QWidget* w, int space = Gap) {
        return w->x() + w->width() + space;
    };

    // "Below" means touching: each caption sits on its edit, as the buttons on each other.
    btnNy->move(Gap, Gap);
    btnRadera->move(Gap, below(btnNy));
    lbBeteckning->move(rightOf(btnNy), Gap);
    edBeteckning->move(lbBeteckning->x(), below(lbBeteckning));
    lbChecklista->move(edBeteckning->x(), below(edBeteckning));
    lbStar->move(rightOf(lbChecklista), lbChecklista->y());
    edChecklista->move(lbChecklista->x(), below(lbChecklista));
    pnlIntervall->move(rightOf(edBeteckning), Gap);
    // The duration box takes the interval box's height, and the graphics box does so further down,
    // so the three share one bottom edge.
    pnlLangd->setFixedHeight(pnlIntervall->height());
    pnlLangd->move(rightOf(pnlIntervall), Gap);
    lbDatum->move(rightOf(pnlLangd), Gap);
    dtpDatum->move(lbDatum->x(), below(lbDatum));
    lbAntal->move(lbDatum->x(), below(dtpDatum, Gap));
    seAntal->move(lbAntal->x(), below(lbAntal));
    // The buttons of the band are placed upwards from this edge, so that they end level with the
    // boxes.
    const int bandBottom = below(pnlLangd);
    btnSave->move(lbAntal->x(), bandBottom - btnSave->height());
    btnVisaTabell->move(edBeteckning->x(), bandBottom - btnVisaTabell->height());
    btnDoljTabell->move(rightOf(btnVisaTabell), btnVisaTabell->y());
    pnlGrafik->setFixedHeight(pnlIntervall->height());
    // Starts to the right of whichever reaches further, the repetitions caption or the date field,
    // since the caption's width varies with language and font.
    pnlGrafik->move(qMax(rightOf(lbAntal), rightOf(dtpDatum)), Gap);

    pnlLista->setGeometry(0, below(pnlIntervall, Gap), m_client->width(),
                          2 * pnlIntervall->height());
    placeChart();
}

// Sizes the parts that follow the window. With an interval box 200 high at y = 10, top is 220. For
// a work area of 900 the chart wants 680; in a client area 600 high only 380 are left, so it gets
// 380 and starts at 220.
void TfmSchemal::placeChart() {
    const int workArea = m_values.workAreaHeight;
    // The chart keeps clear of the entry band when the window is lower than the work area.
    const int top = pnlIntervall->y() + pnlIntervall->height() + Gap;
    const int wanted = workArea - pnlIntervall->height() - 20;
    // The outer qMax keeps the height at 0 when the window is too low to hold even the entry band.
    const int h = qMax(0, qMin(wanted, m_client->height() - top));
    Chart1->setGeometry(0, m_client->height() - h, m_client->width(), h);
    pnlLista->setGeometry(0, top, m_client->width(), 2 * pnlIntervall->height());
    pnlGantdata->setGeometry(0, 0, pnlGantdata->width(), qMin(workArea, m_client->height()));
    // The list and the panel lie over the chart. The panel is raised last, so it also covers the
    // list where the two overlap.
    pnlLista->raise();
    pnlGantdata->raise();
}

void TfmSchemal::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Resize events can come while the window is still being built, before the controls exist.
    if (pnlGantdata)
        placeChart();
}

void TfmSchemal::keyPressEvent(QKeyEvent* event) {
    // Escape would close the window and drop what is being typed into the panel; the window
    // closes by Exit and its close box only.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfmSchemal::buildOccurrencePanel() {
    pnlGantdata = new GantdataPanel(m_schedule, m_services.dialogs, m_client);
    connect(pnlGantdata->btnNy1, &QPushButton::clicked, this, &TfmSchemal::btnNy1Click);
    connect(pnlGantdata->btnSpara, &QPushButton::clicked, this, &TfmSchemal::btnSparaClick);
    connect(pnlGantdata->btnRadera1, &QPushButton::clicked, this, &TfmSchemal::btnRadera1Click);
    connect(pnlGantdata->btnStang1, &QPushButton::clicked, this, &TfmSchemal::btnStang1Click);
    // Through the filter the window learns when a field is left, and gets the right click and F10
    // in the checklist field. The event edit is not in edits() and needs none of this.
    for (dbwidgets::DbEdit* e : pnlGantdata->edits())
        e->installEventFilter(this);
    pnlGantdata->lbStar2->installEventFilter(this);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The caption is only what the menu shows, and the word is what goes to setTimeTypeWord, so
    // the two may differ, as they do for the year. The word is captured by value because the
    // connection outlives this call.
    auto item = [&](const QString& name, const QString& caption, const QString& word) {
        QAction* a = PopupMenu1->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, word] { setTimeTypeWord(word); });
    };
    using namespace timetypes;
    item(QStringLiteral("Dag1"), QStringLiteral("Day"), Day);
    item(QStringLiteral("Vecka1"), QStringLiteral("Week"), Week);
    item(QStringLiteral("Kvartal1"), QStringLiteral("Month"), Month);
    item(QStringLiteral("Kvartal2"), QStringLiteral("Quarter"), Quarter);
    item(QStringLiteral("r1"), QStringLiteral("År"), Year);
}

// False when the open in FormCreate failed, and also once the destructor has cleared the pointer.
bool TfmSchemal::scheduleReady() const {
    return m_schedule && m_schedule->isOpen();
}

void TfmSchemal::showDbError(const QString& message) {
    m_services.dialogs.error(message);
}

// The right mouse button and F10 pick a checklist in either checklist field.
bool TfmSchemal::pickChecklistFor(QObject* watched) {
    // The result tells eventFilter whether to swallow the event: true when the watched object was
    // one of the two checklist fields, so that the field itself never sees the click or the key.
    if (watched == edChecklista)
        edChecklistaPick();
    else if (watched == pnlGantdata->dbedChecklista)
        dbedChecklistaPick();
    else
        return false;
    return true;
}

// Sees events before the watched widgets do. Focus changes are noted and passed on, while a press
// on a star or a checklist pick ends here by returning true.
bool TfmSchemal::eventFilter(QObject* watched, QEvent* event) {
    if (m_going)
        return false;
    const auto type = event->type();
    if (type == QEvent::FocusOut) {
        // The reason decides what follows. A panel field left for one of the panel's buttons is
        // only remembered in m_fieldLeftForButton; the time type field left for anything else gets
        // its own check queued. The two branches exclude each other, so that check is not also
        // queued when a button is pressed.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only the user moving on counts as leaving, not a popup or another window.
        const bool left = reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
        if (left && watched == edBeteckning) {
            // The flag is set at once but the check is queued, so it runs from the event loop
            // after the focus has finished moving. Until then the flag shows that a check is still
            // due.
            m_nameCheckPending = true;
            QMetaObject::invokeMethod(
                this, [this] { edBeteckningExit(); }, Qt::QueuedConnection);
        }
        // Left for a panel button: the button's handler runs the field's check first.
        if (left && isPanelButton(QApplication::focusWidget()) &&
            pnlGantdata->edits().contains(watched))
            m_fieldLeftForButton = static_cast<QWidget*>(watched);
        else if (left && watched == pnlGantdata->dbedTidSort)
            QMetaObject::invokeMethod(this, &TfmSchemal::dbedTidSortExit, Qt::QueuedConnection);
    } else if (type == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        // Either star answers to any mouse button, and this test comes before the one for the
        // right button.
        if (watched == lbStar || watched == pnlGantdata->lbStar2) {
            lbStarClick();
            return true;
        }
        if (me->button() == Qt::RightButton && pickChecklistFor(watched))
            return true;
    } else if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F10) {
        if (pickChecklistFor(watched))
            return true;
    }
    // Events not handled above take their normal course to the watched widget.
    return QDialog::eventFilter(watched, event);
}

} // namespace korvex::scheduling
