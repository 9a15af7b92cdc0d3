#include "checklists/tfmexempellista.h"

#include "checklists/listfields.h"
#include "checklists/sourcelist.h"
#include "dbwidgets/datasource.h"
#include "dbwidgets/dbgrid.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/helptopic.h"
#include "platform/windowplace.h"
#include "store/table.h"

#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace korvex::checklists {

TfmExempellista::TfmExempellista(const platform::Services& services,
                                 const platform::AppValues& values, QWidget* owner)
    : QWidget(owner, Qt::Window), m_services(services), m_values(values) {
    setObjectName(QStringLiteral("TfmExempellista"));
    setWindowTitle(QStringLiteral("Source list"));
    dbExlista = new store::Table(this);
    dbExlista->setObjectName(QStringLiteral("dbExlista"));
    m_source = new SourceList(*dbExlista, services.dialogs, values.folders.sourceLists, this);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    mnAter = MainMenu1->addAction(QStringLiteral("Exit"));
    mnAter->setObjectName(QStringLiteral("mnAter"));
    connect(mnAter, &QAction::triggered, this, &TfmExempellista::mnAterClick);
    Hjlp1 = MainMenu1->addAction(QStringLiteral("Help"));
    Hjlp1->setObjectName(QStringLiteral("Hjlp1"));
    connect(Hjlp1, &QAction::triggered, this, &TfmExempellista::Hjlp1Click);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);

    Panel1 = new QLabel(QStringLiteral("Source list"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setFixedHeight(25);
    QFont titleFont = Panel1->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(16);
    Panel1->setFont(titleFont);
    layout->addWidget(Panel1);

    dsExlista = new dbwidgets::DataSource(dbExlista, this);
    dsExlista->setObjectName(QStringLiteral("dsExlista"));
    dsExlista->setRowGoneText(ItemGone);
    connect(dsExlista, &store::TableModel::failed, this,
            [this](const QString& message) { m_services.dialogs.error(message); });
    gdExempel = new dbwidgets::DbGrid(this);
    gdExempel->setObjectName(QStringLiteral("gdExempel"));
    gdExempel->setToolTip(QStringLiteral("Doubleclick to copy"));
    gdExempel->setAccessibleName(QStringLiteral("Source list"));
    gdExempel->setFocusPolicy(Qt::StrongFocus);
    gdExempel->setDataSource(dsExlista, {fields::Interval, fields::Check});
    connect(gdExempel, &QAbstractItemView::doubleClicked, this,
            &TfmExempellista::gdExempelDblClick);
    // The keyboard's way to copy the item under the cursor.
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)})
        connect(new QShortcut(QKeySequence(key), gdExempel, nullptr, nullptr, Qt::WidgetShortcut),
                &QShortcut::activated, this, &TfmExempellista::gdExempelDblClick);
    layout->addWidget(gdExempel, 1);

    platform::setHelpTopic(this, m_services.help, HelpContext);
    FormPaint();
}

TfmExempellista::~TfmExempellista() {
    delete gdExempel;
    gdExempel = nullptr;
    delete dsExlista;
    dsExlista = nullptr;
    delete m_source;
    m_source = nullptr;
    delete dbExlista;
    dbExlista = nullptr;
}

void TfmExempellista::showFor(store::Table* list) {
    m_source->setTarget(list);
    // A window shown anew asks at its activation, whatever a dialog of its last showing did
    // to the activations (a failed open's message box can leave one unaccounted for).
    m_dialogTookActivation = false;
    show();
    raise();
    activateWindow();
    // Still the active window from before it was hidden: no activation will come.
    if (isActiveWindow())
        activateLater();
}

void TfmExempellista::activateLater() {
    if (m_asking || m_activatePending)
        return;
    m_activatePending = true;
    QMetaObject::invokeMethod(this, &TfmExempellista::FormActivate, Qt::QueuedConnection);
}

// Asks for a source list while none is open. The dialog itself takes the activation away;
// coming back from it is not asked about again, so cancelling it leaves the grid empty until
// the window is activated anew.
void TfmExempellista::FormActivate() {
    m_activatePending = false;
    if (m_asking || !isVisible())
        return;
    m_asking = true;
    m_source->activate();
    m_asking = false;
}

void TfmExempellista::FormPaint() {
    platform::placeLowerHalf(*this, m_services.screen, m_values.workAreaHeight);
}

void TfmExempellista::gdExempelDblClick() {
    m_source->copyCurrent();
}

void TfmExempellista::mnAterClick() {
    m_source->exit();
    hide();
}

void TfmExempellista::Hjlp1Click() {
    m_services.help.showTopic(QStringLiteral("IDH_Sourcelists"));
}

bool TfmExempellista::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        if (m_dialogTookActivation) {
            m_dialogTookActivation = false;
        } else {
            activateLater();
        }
    } else if (event->type() == QEvent::WindowDeactivate && m_asking) {
        m_dialogTookActivation = true;
    }
    return QWidget::event(event);
}

void TfmExempellista::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormPaint();
}

// Wherever the window is moved or sized to, it goes back to its place once the event is over.
void TfmExempellista::placeLater() {
    if (m_placePending)
        return;
    m_placePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_placePending = false;
            FormPaint();
        },
        Qt::QueuedConnection);
}

void TfmExempellista::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    placeLater();
}

void TfmExempellista::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    placeLater();
}

void TfmExempellista::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeLater();
}

} // namespace korvex::checklists
