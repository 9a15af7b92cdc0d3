/*
 * Builds the main window, with its two labels and its menu, and answers the menu choices. The
 * scheduling, inspection and checklist items go through a table of openers: they start disabled,
 * setOpener stores a function and enables the item, and open() runs it. The company window, about
 * box, help and manual are opened directly. main() constructs the window, measures the work area
 * on it, installs the openers and only then shows it.
 */
#include "tfmstart.h"

#include "platform/help.h"
#include "platform/helptopic.h"
#include "platform/screen.h"
#include "startup.h"
#include "taboutbox.h"
#include "tfmcompany.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStyle>
#include <exception>

namespace korvex::app {

TfmStart::TfmStart(const platform::Services& services, platform::AppValues& values, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_values(values) {
    setObjectName(QStringLiteral("fmStart"));
    setWindowTitle(QStringLiteral("Korvex"));
    OpenDialogUtlista.title = QStringLiteral("Open");
    OpenDialogUtlista.filter = QStringLiteral("Checklists (*.DAT *.dat)");

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setAutoFillBackground(true);
    setCentralWidget(panel);

    m_brand = new QLabel(QStringLiteral("Dravelle"), panel);
    m_brand->setObjectName(QStringLiteral("lbBrand"));
    QFont brandFont(QStringLiteral("Tahoma"));
    brandFont.setStyleHint(QFont::SansSerif);
    brandFont.setPixelSize(133);
    brandFont.setBold(true);
    m_brand->setFont(brandFont);
    QPalette brandPalette = m_brand->palette();
    brandPalette.setColor(QPalette::WindowText, Qt::blue);
    m_brand->setPalette(brandPalette);

    m_program = new QLabel(QStringLiteral("Checklists and Planning"), panel);
    m_program->setObjectName(QStringLiteral("lbProgram"));
    QFont programFont(QStringLiteral("Century Schoolbook"));
    programFont.setStyleHint(QFont::Serif);
    programFont.setPixelSize(19);
    m_program->setFont(programFont);

    buildMenu();

    // The window fills the work area: the screen down to the task bar.
    const platform::Screen& screen = m_services.screen;
    // main() calls workAreaHeight() before the window is shown, and that reads the height set
    // here.
    resize(screen.size().width(), screen.taskBarTop());

    // Comes after the labels and the menu exist, because it places the labels.
    FormCreate();
}

// Returns the action so that buildMenu can keep those whose enabled state changes later; the other
// callers ignore it.
QAction* TfmStart::addItem(QMenu* menu, const char* name, const QString& caption,
                           void (TfmStart::*handler)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void TfmStart::buildMenu() {
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    auto menu = [this](const char* name, const QString& caption) {
        QMenu* m = menuBar()->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        // The menu and the action that stands for it in the menu bar share one name, so a search
        // for either type finds it.
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    QMenu* archive = menu("mnArkiv", QStringLiteral("Archive"));
    addItem(archive, "mnStang", QStringLiteral("Exit"), &TfmStart::mnStangClick);

    QMenu* schedules = menu("Schema1", QStringLiteral("Schedules"));
    m_items[Window::Scheduling] =
        addItem(schedules, "mnSchemalaggning", QStringLiteral("Scheduling"),
                &TfmStart::mnSchemalaggningClick);
    m_items[Window::Inspections] = addItem(
        schedules, "mnInspections", QStringLiteral("Inspections"), &TfmStart::mnInspectionsClick);

    QMenu* checklists = menu("mnChecklistor", QStringLiteral("Checklists"));
    m_items[Window::ChecklistEditor] =
        addItem(checklists, "mnChecklistaSkapa", QStringLiteral("Create / edit"),
                &TfmStart::mnChecklistaSkapaClick);
    m_items[Window::ChecklistPrint] =
        addItem(checklists, "mnChecklistaUtskrift", QStringLiteral("Print"),
                &TfmStart::mnChecklistaUtskriftClick);
    platform::setItemHelpTopic(m_items[Window::ChecklistPrint], m_services.help, 7);
    // Runs once the openable windows' items are in the map, and turns them off until an opener
    // arrives. Exit, company data and the About menu are not in the map and stay usable.
    for (auto& [window, item] : m_items)
        item->setEnabled(false);

    QMenu* system = menu("mnSystem", QStringLiteral("System"));
    addItem(system, "mnForetag", QStringLiteral("Compnay data"), &TfmStart::mnForetagClick);

    QMenu* about = menu("mnOm", QStringLiteral("About"));
    addItem(about, "mnOmDravelle", QStringLiteral("About Dravelle"), &TfmStart::mnOmClick);
    addItem(about, "mnHjalptexter", QStringLiteral("Help"), &TfmStart::mnHjalptexterClick);
    addItem(about, "mnManual", QStringLiteral("Manual"), &TfmStart::mnManualClick);
}

int TfmStart::workAreaHeight() const {
    // The task bar's top less this window's caption, menu bar and frame.
    int decoration = frameGeometry().height() - geometry().height();
    // Before the window is shown its frame may not be known, and both heights are then equal; the
    // style's title bar height stands in for the difference.
    if (decoration <= 0)
        decoration = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int client = height() - menuBar()->sizeHint().height();
    // The app:: prefix is needed, as the bare name would find this member. height() is in both the
    // outer and the client height and cancels out: with the task bar at 1040, a decoration of 30
    // and a menu bar of 22, the result is 1040 - 30 - 22 = 988.
    return app::workAreaHeight(m_services.screen.taskBarTop(), height() + decoration, client);
}

// The folders and the company data come ready from main(); the work-area height is measured on
// this window by main() once it exists.
void TfmStart::FormCreate() {
    placeLabels();
    OpenDialogUtlista.folder = m_values.folders.standardLists;
    platform::setHelpTopic(this, m_services.help, 1);
}

// The labels are placed by the size of the screen, not of the window. Both must first take the
// size of their text, and the brand label's position must be known before the program label can go
// below it.
void TfmStart::placeLabels() {
    const QSize screen = m_services.screen.size();
    m_brand->adjustSize();
    m_program->adjustSize();
    const QPoint brand = brandLabelPlace(screen, m_brand->size());
    m_brand->move(brand);
    m_program->move(programLabelPlace(screen, brand, m_brand->size(), m_program->size()));
}

void TfmStart::setOpener(Window window, Opener opener) {
    // An empty opener disables the item again. The test comes before the move, which may leave
    // opener empty, and at() throws for a window without a menu item before anything is stored.
    m_items.at(window)->setEnabled(static_cast<bool>(opener));
    m_openers[window] = std::move(opener);
}

void TfmStart::open(Window window) {
    // find() adds no entry for an unknown window; a missing or empty opener makes the call do
    // nothing.
    const auto it = m_openers.find(window);
    if (it == m_openers.end() || !it->second)
        return;
    // Menu handlers are called from Qt's event loop, which exceptions must not cross, so a failure
    // while opening becomes an error box and the main window carries on.
    try {
        it->second(*this);
    } catch (const std::exception& e) {
        m_services.dialogs.error(QString::fromUtf8(e.what()));
    }
}

void TfmStart::mnStangClick() {
    // Goes through closeEvent, so Exit and the window's close button end the program in the same
    // way.
    close();
}

void TfmStart::closeEvent(QCloseEvent* event) {
    event->accept();
    // Other top-level windows (the help) must not keep the program running.
    QCoreApplication::quit();
}

void TfmStart::mnSchemalaggningClick() {
    open(Window::Scheduling);
}
void TfmStart::mnInspectionsClick() {
    open(Window::Inspections);
}
void TfmStart::mnChecklistaSkapaClick() {
    open(Window::ChecklistEditor);
}
void TfmStart::mnChecklistaUtskriftClick() {
    open(Window::ChecklistPrint);
}

void TfmStart::mnForetagClick() {
    // The window gets m_values by reference and writes the company data back after a successful
    // save; exec() blocks until it is closed, so the local object lives long enough.
    TfmCompany company(m_services, m_values, this);
    company.exec();
}

void TfmStart::mnOmClick() {
    TAboutBox about(m_values, m_services.screen, this);
    about.exec();
}

void TfmStart::mnHjalptexterClick() {
    m_services.help.showContents();
}

void TfmStart::mnManualClick() {
    // This folder may lie in the shared files rather than the application folder, as startValues
    // decided.
    openManual(m_services.shell, m_services.dialogs, m_values.folders.help);
}

} // namespace korvex::app
