/*
 * Builds the editor window for one checklist and passes its menu items, shortcuts, arrow buttons
 * and navigator on to ListEditor, which works on the table handle dbLista. The grid shows the same
 * handle through dsLista, so editor, grid and source list window share one cursor and one row
 * being edited. List commands go through command(), which first hands the text of an open cell to
 * the row, then runs the editor's method, then removes the copy progress and reads the list's
 * label again. Closing runs through done(), which asks FormClose() first and stays open when the
 * answer is false. Construction order matters: the table, then the editor, then the menu, then the
 * widgets that use them.
 */
#include "checklists/tfmlista.h"

#include "checklists/checklistprint.h"
#include "checklists/listfields.h"
#include "checklists/listgrid.h"
#include "checklists/tfmexempellista.h"
#include "dbwidgets/datasource.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/helptopic.h"
#include "platform/windowplace.h"
#include "report/reportheader.h"
#include "store/table.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvex::checklists {

using Nav = ListEditor::NavigatorButton;

namespace {

ListFolders listFolders(const platform::Folders& folders) {
    return {folders.databases, folders.standardLists, folders.sourceLists};
}

// The buttons show only an arrow or a sign, so the hint also serves as the accessible name. The 1
// by 1 minimum replaces the style's own minimum, which lets the layouts squeeze the buttons into
// strips 25 pixels wide or high.
QToolButton* makeButton(QWidget* parent, const QString& name, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    b->setMinimumSize(1, 1);
    // The grid keeps the focus, so a cell being typed into stays where it is.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TfmLista::TfmLista(const platform::Services& services, const platform::AppValues& values,
                   ChecklistSession& session, QWidget* owner)
    : QDialog(owner), m_services(services), m_values(values) {
    setObjectName(QStringLiteral("TfmLista"));
    setWindowTitle(QStringLiteral("Create checklist"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    dbLista = new store::Table(this);
    dbLista->setObjectName(QStringLiteral("dbLista"));
    // The editor keeps working on dbLista, so the table is made before it; FormCreate() in turn
    // asks the editor for its label, so it comes last.
    m_editor =
        new ListEditor(*dbLista, services.dialogs, listFolders(values.folders), session, this);
    connect(m_editor, &ListEditor::copying, this, &TfmLista::showCopying);
    FormCreate();
}

// The order is set by hand because Qt would delete the children itself only in the base
// destructor, starting with the oldest, and the table is older than the views and the editor that
// use it.
TfmLista::~TfmLista() {
    // The windows and views go before the table they show.
    delete fmExempellista;
    fmExempellista = nullptr;
    delete gdLista;
    gdLista = nullptr;
    delete dsLista;
    dsLista = nullptr;
    delete m_editor;
    m_editor = nullptr;
    delete dbLista;
    dbLista = nullptr;
}

// buildMenu() comes before buildClient(), which puts MainMenu1 into the layout, and before the
// lines below that set the visibility of mnOppnaExempel.
void TfmLista::FormCreate() {
    platform::setHelpTopic(this, m_services.help, HelpContext);
    buildMenu();
    buildClient();
    platform::placeUpperHalf(*this, m_services.screen, m_values.workAreaHeight);

    fmExempellista = new TfmExempellista(m_services, m_values, this);
    mnOppnaExempel->setVisible(m_editor->openSourceVisible());
    lbListname->setText(m_editor->label());

    // The test print needs the logo; say so now, once, and open all the same.
    QString logoError;
    if (report::readLogo(m_values.folders.databases, &logoError).isNull())
        m_services.dialogs.error(logoError);
}

void TfmLista::buildMenu() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    platform::Help& help = m_services.help;
    // Both helpers capture by reference, which holds because they are called only while
    // buildMenu() runs; the connection itself stores just the window and the handler pointer. The
    // action is returned so that listItem can add a shortcut to it.
    auto item = [&](QAction* action, const char* name, int topic, void (TfmLista::*handler)()) {
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
        platform::setItemHelpTopic(action, help, topic);
        return action;
    };
    item(MainMenu1->addAction(QStringLiteral("Exit")), "mnAter", 541, &TfmLista::mnAterClick);

    Lista1 = MainMenu1->addMenu(QStringLiteral("Lists"));
    Lista1->setObjectName(QStringLiteral("Lista1"));
    Lista1->menuAction()->setObjectName(QStringLiteral("Lista1"));
    platform::setItemHelpTopic(Lista1->menuAction(), help, 541);
    auto listItem = [&](const QString& caption, const char* name, int topic,
                        void (TfmLista::*handler)(), QKeySequence shortcut = {}) {
        QAction* action = item(Lista1->addAction(caption), name, topic, handler);
        // Items that pass no shortcut, such as "Save as" and "Delete", get the default empty
        // sequence, which leaves the action without a key. The others take the platform's standard
        // binding.
        action->setShortcut(shortcut);
        return action;
    };
    listItem(QStringLiteral("New"), "mnNyLista", 554, &TfmLista::mnNyListaClick, QKeySequence::New);
    listItem(QStringLiteral("Open"), "mnBefintligLista", 559, &TfmLista::mnBefintligListaClick,
             QKeySequence::Open);
    listItem(QStringLiteral("Save"), "mnSparaLista", 558, &TfmLista::mnSparaListaClick,
             QKeySequence::Save);
    listItem(QStringLiteral("Save as"), "mnSparaListaSom", 560, &TfmLista::mnSparaListaSomClick);
    listItem(QStringLiteral("Print (test)"), "mnSkrivUtTest", 557, &TfmLista::mnSkrivUtTestClick,
             QKeySequence::Print);
    listItem(QStringLiteral("Delete"), "mnRadera", 561, &TfmLista::mnRaderaClick);
    mnOppnaExempel = listItem(QStringLiteral("Open source"), "mnOppnaExempel", 553,
                              &TfmLista::mnOppnaExempelClick);

    item(MainMenu1->addAction(QStringLiteral("Help")), "mnHjalp", 541, &TfmLista::mnHjalpClick);
}

void TfmLista::buildClient() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->setMenuBar(MainMenu1);

    Panel2 = new QLabel(QStringLiteral("List under construction"), this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setFixedHeight(25);
    QFont titleFont = Panel2->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(16);
    Panel2->setFont(titleFont);
    // The list name is a child laid out inside the title label, not beside it, so the title stays
    // centred over the full width while the stretch pushes the name to the right edge.
    lbListname = new QLabel(Panel2);
    lbListname->setObjectName(QStringLiteral("lbListname"));
    lbListname->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* title = new QHBoxLayout(Panel2);
    title->setContentsMargins(4, 0, 8, 0);
    title->addStretch();
    title->addWidget(lbListname);
    outer->addWidget(Panel2);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    ButtonPanel = new QWidget(this);
    ButtonPanel->setObjectName(QStringLiteral("ButtonPanel"));
    ButtonPanel->setFixedWidth(25);
    auto* buttons = new QVBoxLayout(ButtonPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    ButtonUp = makeButton(ButtonPanel, QStringLiteral("ButtonUp"), QStringLiteral("Move up"));
    ButtonUp->setArrowType(Qt::UpArrow);
    connect(ButtonUp, &QToolButton::clicked, this, &TfmLista::ButtonUpClick);
    ButtonDown = makeButton(ButtonPanel, QStringLiteral("ButtonDown"), QStringLiteral("Move down"));
    ButtonDown->setArrowType(Qt::DownArrow);
    connect(ButtonDown, &QToolButton::clicked, this, &TfmLista::ButtonDownClick);
    buttons->addWidget(ButtonUp);
    buttons->addWidget(ButtonDown);
    // Ctrl+Up and Ctrl+Down move at every press: a button's own shortcut animates a click and
    // swallows the presses that come while it shows.
    const auto moveKey = [this](const char* name, QKeySequence keys, void (TfmLista::*handler)()) {
        // These actions are in no menu; adding them to the window is what makes their keys work
        // throughout it. They do not follow the enabling of ButtonPanel, so their handlers can
        // also be reached while no list is open.
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    moveKey("acMoveUp", QKeySequence(Qt::CTRL | Qt::Key_Up), &TfmLista::ButtonUpClick);
    moveKey("acMoveDown", QKeySequence(Qt::CTRL | Qt::Key_Down), &TfmLista::ButtonDownClick);
    middle->addWidget(ButtonPanel);

    dsLista = new dbwidgets::DataSource(dbLista, this);
    dsLista->setObjectName(QStringLiteral("dsLista"));
    // Lets the cells be typed into; the source list window leaves this unset for its own grid.
    dsLista->setEditable(true);
    gdLista = new ListGrid(this);
    gdLista->setObjectName(QStringLiteral("gdLista"));
    gdLista->setToolTip(QStringLiteral("Checklist"));
    gdLista->setAccessibleName(QStringLiteral("Checklist"));
    // Key is not shown as a column, since RowOrder gives out the numbers.
    gdLista->setDataSource(dsLista, {fields::Object, fields::Check});
    // Two senders report failures: the model, for instance when the row refuses a cell's text, and
    // the grid, when adding or storing a row fails. Both need connecting for the user to see them.
    connect(dsLista, &store::TableModel::failed, this,
            [this](const QString& message) { m_services.dialogs.error(message); });
    connect(gdLista, &ListGrid::failed, this,
            [this](const QString& message) { m_services.dialogs.error(message); });
    middle->addWidget(gdLista);
    outer->addLayout(middle, 1);

    DBNavigator1 = buildNavigator();
    outer->addWidget(DBNavigator1);

    // Rows are moved and added only while a list is open.
    auto enable = [this] {
        ButtonPanel->setEnabled(dbLista->isOpen());
        DBNavigator1->setEnabled(dbLista->isOpen());
    };
    connect(dbLista, &store::Table::stateChanged, this, enable);
    // Called once by hand, because the signal tells only of later changes and the strips must
    // start out matching the table.
    enable();
    gdLista->setFocus();
}

QWidget* TfmLista::buildNavigator() {
    auto* navigator = new QWidget(this);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    navigator->setFixedHeight(25);
    auto* row = new QHBoxLayout(navigator);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    struct Button {
        const char* name;
        const char* hint;
        Qt::ArrowType arrow;
        const char* glyph;
        Nav command;
    };
    const Button all[] = {{"nbPrior", "Prior record", Qt::LeftArrow, "", Nav::Prior},
                          {"nbNext", "Next record", Qt::RightArrow, "", Nav::Next},
                          {"nbInsert", "Insert record", Qt::NoArrow, "+", Nav::Insert},
                          {"nbDelete", "Delete record", Qt::NoArrow, "\u2212", Nav::Delete},
                          {"nbEdit", "Edit record", Qt::UpArrow, "", Nav::Edit}};
    for (const Button& button : all) {
        QToolButton* b =
            makeButton(navigator, QLatin1String(button.name), QLatin1String(button.hint));
        // An entry has either an arrow or a glyph. The minus sign lies outside Latin-1, so the
        // glyph is read as UTF-8, unlike the plain ASCII names and hints.
        if (button.arrow != Qt::NoArrow)
            b->setArrowType(button.arrow);
        else
            b->setText(QString::fromUtf8(button.glyph));
        // Copied by value for the handler: the array is local and gone by the time a click
        // arrives.
        const Nav which = button.command;
        connect(b, &QToolButton::clicked, this, [this, which] { DBNavigator1Click(which); });
        row->addWidget(b);
    }
    return navigator;
}

// Frame for the list commands. The result of finishCellEdit() is not looked at, so the command
// runs even when the row refused the text; FormClose() settles that case with the user before it
// comes here. The label is read after the run because a command may have changed which list is
// open.
template <typename Command> void TfmLista::command(Command&& run) {
    gdLista->finishCellEdit();
    run();
    delete m_copyProgress; // a copy that ended, also in a failure
    m_copyProgress = nullptr;
    lbListname->setText(m_editor->label());
}

// Progress of a copy, shown only when it lasts. The call with done 0 starts the clock, so it has
// to come first. With total 100, a call with 40 after 300 ms shows nothing, one with 70 after 650
// ms makes the dialog and sets it to 70, and later calls just update it. A copy that reaches 100
// without a dialog never gets one.
void TfmLista::showCopying(int done, int total) {
    if (done == 0) {
        m_copyClock.start();
        return;
    }
    if (!m_copyProgress) {
        if (done >= total || m_copyClock.elapsed() < 500)
            return;
        m_copyProgress = new QProgressDialog(tr("Saving the list..."), QString(), 0, total, this);
        m_copyProgress->setObjectName(QStringLiteral("copyProgress"));
        m_copyProgress->setWindowModality(Qt::WindowModal); // no commands meanwhile
        // The half second has already been waited out on m_copyClock, so the dialog must not add
        // its own delay.
        m_copyProgress->setMinimumDuration(0);
        // Left on, these would reset and hide the dialog at its maximum; command() ends it by
        // deleting it.
        m_copyProgress->setAutoClose(false);
        m_copyProgress->setAutoReset(false);
    }
    // On a modal dialog setValue may also process pending events, so queued calls can run in the
    // middle of the copy.
    m_copyProgress->setValue(done); // paints it
}

// close() leads through QDialog's reject() to done(), so Exit and the close box ask the same
// questions.
void TfmLista::mnAterClick() {
    close();
}

void TfmLista::mnNyListaClick() {
    command([this] { m_editor->newList(); });
}

void TfmLista::mnBefintligListaClick() {
    command([this] { m_editor->openList(); });
}

void TfmLista::mnSparaListaClick() {
    command([this] { m_editor->save(); });
}

void TfmLista::mnSparaListaSomClick() {
    command([this] { m_editor->saveAs(); });
}

void TfmLista::mnRaderaClick() {
    command([this] { m_editor->deleteList(); });
}

// The report reads the open list in Key order; a pending row is stored before it is read.
void TfmLista::mnSkrivUtTestClick() {
    command([this] {
        // testListReport gives either a report or, with a null pointer, the reason in error. The
        // report is owned here and lives only until the preview call returns.
        PrintError error;
        const std::unique_ptr<report::Report> report =
            testListReport(*dbLista, headerInputs(m_services, m_values), error);
        if (report)
            previewChecklistReport(*report, /*printProgress=*/false, m_services, this);
        else
            showPrintError(error, m_services.dialogs);
    });
}

void TfmLista::mnOppnaExempelClick() {
    // The handle is passed, not a list: a later copy goes into whatever dbLista has open at that
    // moment.
    command([this] { fmExempellista->showFor(dbLista); });
}

void TfmLista::mnHjalpClick() {
    m_services.help.showTopic(HelpContext);
}

void TfmLista::DBNavigator1Click(Nav button) {
    command([this, button] { m_editor->navigatorClick(button); });
    gdLista->setFocus();
}

void TfmLista::ButtonUpClick() {
    command([this] { m_editor->moveUp(); });
}

void TfmLista::ButtonDownClick() {
    command([this] { m_editor->moveDown(); });
}

// True when the window may close. Refused typing is settled first, then closeRequested() has the
// last word.
bool TfmLista::FormClose() {
    // Typing the row refuses stays in its cell until the user chooses to close without it.
    if (!gdLista->finishCellEdit(true)) {
        if (!m_editor->dropUnstoredTyping())
            return false;
        // Closes the cell without handing over its text; otherwise command() below would offer the
        // refused text to the row again.
        gdLista->revertCell();
    }
    bool close = false;
    command([this, &close] { close = m_editor->closeRequested(); });
    return close;
}

void TfmLista::done(int result) {
    if (!FormClose())
        return;
    // The source list window is a window of its own and would stay on screen when its owner hides.
    // It is only hidden, so an open source list stays open.
    fmExempellista->hide();
    QDialog::done(result);
}

void TfmLista::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Now that the frame is known, the outer frame takes the upper half.
    platform::placeUpperHalf(*this, m_services.screen, m_values.workAreaHeight);
}

void TfmLista::keyPressEvent(QKeyEvent* event) {
    // The window closes by Exit and its close box, which ask what is to be asked; Escape, which
    // also ends typing in a cell, does not close it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Accepted here, the key reaches neither QDialog, which would call reject(), nor a parent
        // widget.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace korvex::checklists
