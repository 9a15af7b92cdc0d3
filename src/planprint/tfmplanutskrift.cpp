/*
 * Builds the print planning dialog in code and runs the whole print from its OK button. OK commits
 * the two date fields, reads the choice, has buildWorkTable refill ScheduleM and then opens the
 * list preview and the chart as chosen. setPrintWindows must come before the first OK, because the
 * stored window pointers are used without a null test. The ids in both radio groups are cast
 * straight to the option enums, so the order of the items is part of the logic.
 */
#include "planprint/tfmplanutskrift.h"

#include "dbwidgets/datefield.h"
#include "planprint/tfmgrafut.h"
#include "planprint/tfmhandelseval.h"
#include "planprint/tfmqrplanutskriftlista.h"
#include "planprint/worktable.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/helptopic.h"
#include "platform/windowplace.h"
#include "store/table.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvex::planprint {

namespace {

// A radio group: the items in order, their ids their positions.
QGroupBox* radioGroup(const QString& title, const QString& name, const QStringList& items,
                      QButtonGroup*& group, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    // The group is a child of the box, so it is deleted with the box and the caller's pointer
    // needs no cleanup.
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items.at(i), box);
        // The explicit id makes checkedId() return the position: in the output group List is 0,
        // Graphics 1 and List + graphics 2. Reordering the items changes what choice() and
        // output() return.
        group->addButton(item, i);
        layout->addWidget(item);
    }
    return box;
}

dbwidgets::DateField* datePicker(const QString& name, platform::Dialogs& dialogs, QWidget* parent) {
    auto* picker = new dbwidgets::DateField(parent);
    picker->setObjectName(name);
    picker->setDialogs(&dialogs);
    return picker;
}

} // namespace

// services is copied into m_services before FormCreate runs, which already takes the clock, the
// dialogs and the help from it.
TfmPlanutskrift::TfmPlanutskrift(const platform::Services& services, const platform::AppValues&,
                                 QWidget* owner)
    : QDialog(owner), m_services(services) {
    setObjectName(QStringLiteral("TfmPlanutskrift"));
    setWindowTitle(QStringLiteral("Print planning"));
    FormCreate();
}

TfmPlanutskrift::~TfmPlanutskrift() = default;

void TfmPlanutskrift::FormCreate() {
    auto* outer = new QVBoxLayout(this);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MainMenu1"));
    mnStang = m_menuBar->addAction(QStringLiteral("Close"));
    mnStang->setObjectName(QStringLiteral("mnStang"));
    connect(mnStang, &QAction::triggered, this, &TfmPlanutskrift::mnStangClick);
    // A QDialog has no menu bar area of its own; given to the layout, the bar gets its room above
    // the layout's items.
    outer->setMenuBar(m_menuBar);

    rgOmfangsval = radioGroup(QStringLiteral("Range"), QStringLiteral("rgOmfangsval"),
                              {QStringLiteral("All events"), QStringLiteral("Selected events")},
                              m_range, this);
    outer->addWidget(rgOmfangsval);
    rgSatt = radioGroup(
        QStringLiteral("Print"), QStringLiteral("rgSatt"),
        {QStringLiteral("List"), QStringLiteral("Graphics"), QStringLiteral("List + graphics")},
        m_output, this);
    outer->addWidget(rgSatt);

    auto* dates = new QGridLayout;
    dtpFrom = datePicker(QStringLiteral("dtpFrom"), m_services.dialogs, this);
    lbFrom = new QLabel(QStringLiteral("From"), this);
    lbFrom->setObjectName(QStringLiteral("lbFrom"));
    lbFrom->setBuddy(dtpFrom);
    dtpTom = datePicker(QStringLiteral("dtpTom"), m_services.dialogs, this);
    lbTom = new QLabel(QStringLiteral("To"), this);
    lbTom->setObjectName(QStringLiteral("lbTom"));
    lbTom->setBuddy(dtpTom);
    dates->addWidget(lbFrom, 0, 0);
    dates->addWidget(dtpFrom, 0, 1);
    dates->addWidget(lbTom, 1, 0);
    dates->addWidget(dtpTom, 1, 1);
    outer->addLayout(dates);

    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnAvbryt = new QPushButton(QStringLiteral("Abort"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    // Push buttons in a dialog are auto-default, so Abort would take over as the default button
    // while it has the focus. With this off, OK stays the default.
    btnAvbryt->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAvbryt);
    outer->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TfmPlanutskrift::btnOKClick);
    connect(btnAvbryt, &QPushButton::clicked, this, &TfmPlanutskrift::btnAvbrytClick);

    // Comes after the controls are made, since it checks and fills them. button() returns null for
    // an id no item has, so the default range and output must be among the items listed above.
    const PrintDialogDefaults defaults = printDialogDefaults(m_services.clock.today());
    m_range->button(int(defaults.range))->setChecked(true);
    m_output->button(int(defaults.output))->setChecked(true);
    dtpFrom->setDate(defaults.from);
    dtpTom->setDate(defaults.to);
    platform::setHelpTopic(this, m_services.help, HelpContext);
    // Done last, when the layout knows all its contents. A size hint of 240 by 310 gives a fixed
    // 300 by 310; a hint wider than 300 is kept as it is.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

// Centring is repeated on each show event, so a dialog that was moved, closed and shown again
// returns to the middle.
void TfmPlanutskrift::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::centreOnScreen(*this, m_services.screen);
}

// Only the pointers are kept and nothing here deletes the windows, so they must still exist
// whenever OK is pressed.
void TfmPlanutskrift::setPrintWindows(TfmHandelseval* selection, TfmqrPlanutskriftLista* list,
                                      TfmGrafut* chart) {
    m_selection = selection;
    m_list = list;
    m_chart = chart;
}

// Reads the controls at the moment of the call. FormCreate checks one button in the group and an
// exclusive group keeps one checked, so checkedId() does not give -1 here.
PrintChoice TfmPlanutskrift::choice() const {
    return {PrintRange(m_range->checkedId()), dtpFrom->date(), dtpTom->date()};
}

PrintOutput TfmPlanutskrift::output() const {
    return PrintOutput(m_output->checkedId());
}

// False means that no output may follow: the selection window returned Failed or a DbError was
// caught. Abort in the selection window still gives true, and the outputs then show the table as
// it was emptied.
bool TfmPlanutskrift::buildWorkTable(const PrintChoice& choice) {
    // Without a working table (its preparation failed and was reported) the outputs come
    // without rows.
    if (!m_selection->workTableReady())
        return true;
    try {
        store::Table& scheduleM = m_selection->dbScheduleM();
        // Both ways of filling append, so the rows of an earlier print must go first. This also
        // comes before exec(), so an aborted selection does not leave old rows behind.
        ClearWorkTable(scheduleM);
        if (choice.range == PrintRange::SelectedEvents)
            return m_selection->exec() != TfmHandelseval::Failed;
        // With Schedule closed there is nothing to copy; the result is still true and the outputs
        // come without rows.
        if (m_selection->dbSchedule().isOpen())
            fillAllEvents(m_selection->dbSchedule(), scheduleM, choice.from, choice.to,
                          m_services.clock);
    } catch (const store::DbError& e) {
        // Caught here so that the exception does not leave through the slot that Qt called.
        m_services.dialogs.error(e.message());
        return false;
    }
    return true;
}

void TfmPlanutskrift::btnOKClick() {
    // The range printed is the one shown and typed, or nothing is printed.
    if (!dtpFrom->commit() || !dtpTom->commit())
        return;
    // Read only after both commits, so that typed dates are included.
    const PrintChoice c = choice();
    const PrintOutput out = output();
    if (!buildWorkTable(c)) {
        // The error has been shown by now, so the dialog closes as Rejected without another
        // message. A refused date, by contrast, leaves it open.
        reject();
        return;
    }
    // preview() returns when the preview is closed, so with both outputs chosen the chart opens
    // only after that.
    if (showsList(out))
        m_list->preview(this);
    if (showsChart(out))
        m_chart->exec();
    accept();
}

void TfmPlanutskrift::btnAvbrytClick() {
    reject();
}

void TfmPlanutskrift::mnStangClick() {
    reject();
}

} // namespace korvex::planprint
