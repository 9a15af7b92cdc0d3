/*
 * Lets the user pick occurrences of Schedule in a grid and copies the chosen ones into the working
 * table ScheduleM. Construction builds the controls, opens Schedule, prepares the working table
 * and ties Schedule to the grid through dsSchedule. On OK the selected lines become bookmarks,
 * which go to copySelectedOccurrences with the print dialog's dates. The list and chart windows
 * are given this window's ScheduleM, so it must outlive them.
 */
#include "planprint/tfmhandelseval.h"

#include "dbwidgets/datasource.h"
#include "dbwidgets/dbgrid.h"
#include "planprint/worktable.h"
#include "platform/dialogs.h"
#include "platform/windowplace.h"
#include "scheduling/schedulefields.h"
#include "scheduling/scheduletable.h"
#include "store/catalogue.h"
#include "store/table.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace korvex::planprint {

using store::DbError;
using store::Table;

// choice is only stored here and asked on OK, so the dates are those the print dialog holds then.
// It must hold a callable function, as btnOk1Click calls it without a test.
TfmHandelseval::TfmHandelseval(const platform::Services& services,
                               const platform::AppValues& values, QWidget* owner,
                               PrintChoiceSource choice)
    : QDialog(owner), m_services(services), m_values(values), m_choice(std::move(choice)) {
    setObjectName(QStringLiteral("TfmHandelseval"));
    setWindowTitle(QStringLiteral("Selection events"));
    FormCreate();
}

// Left to QObject, the children would go in the order they were added, tables first. Deleting a
// child also takes it off its parent's list, so nothing is deleted twice.
TfmHandelseval::~TfmHandelseval() {
    // The views go before the tables they show.
    delete gdSchema;
    gdSchema = nullptr;
    delete dsSchedule;
    dsSchedule = nullptr;
    delete m_schedule;
    m_schedule = nullptr;
    delete m_scheduleM;
    m_scheduleM = nullptr;
}

void TfmHandelseval::FormCreate() {
    // Both tables are made before the steps that can fail, so the other print windows get a real
    // object to refer to even when opening or preparing went wrong.
    m_schedule = new Table(this);
    m_schedule->setObjectName(QStringLiteral("dbSchedule"));
    m_scheduleM = new Table(this);
    m_scheduleM->setObjectName(QStringLiteral("dbScheduleM"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    outer->addWidget(panel);
    auto* column = new QVBoxLayout(panel);

    gdSchema = new dbwidgets::DbGrid(panel);
    gdSchema->setObjectName(QStringLiteral("gdSchema"));
    gdSchema->setAccessibleName(QStringLiteral("Occurrences"));
    gdSchema->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Here the grid is the window's main control, so the keyboard reaches it too.
    gdSchema->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(gdSchema, 1);

    m_hint = new QLabel(
        QStringLiteral("Select multiple events by pressing Ctrl while clicking on the events"),
        panel);
    m_hint->setObjectName(QStringLiteral("Label1"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    column->addWidget(m_hint);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk1 = new QPushButton(QStringLiteral("OK"), panel);
    btnOk1->setObjectName(QStringLiteral("btnOk1"));
    btnOk1->setDefault(true);
    btnAvbryt1 = new QPushButton(QStringLiteral("Abort"), panel);
    btnAvbryt1->setObjectName(QStringLiteral("btnAvbryt1"));
    // Without this, Abort would become the default button on getting the focus, and Enter would
    // then press it.
    btnAvbryt1->setAutoDefault(false);
    buttons->addWidget(btnOk1);
    buttons->addWidget(btnAvbryt1);
    buttons->addStretch(1);
    column->addLayout(buttons);
    connect(btnOk1, &QPushButton::clicked, this, &TfmHandelseval::btnOk1Click);
    connect(btnAvbryt1, &QPushButton::clicked, this, &TfmHandelseval::btnAvbryt1Click);
    resize(560, 480);

    // Each step may fail on its own; what follows still runs.
    try {
        scheduling::openSchedule(*m_schedule, m_values.folders.databases);
    } catch (const DbError& e) {
        m_services.dialogs.error(e.message());
    }
    try {
        prepareWorkTable(m_values.folders.databases, *m_scheduleM);
        // Reached only when the preparation did not throw.
        m_workTableReady = true;
    } catch (const DbError& e) {
        m_services.dialogs.error(e.message());
    }

    // Made even when Schedule could not be opened; btnOk1Click therefore asks isOpen() before it
    // looks up rows.
    dsSchedule = new dbwidgets::DataSource(m_schedule, this);
    dsSchedule->setObjectName(QStringLiteral("dsSchedule"));
    dsSchedule->setRowGoneText(scheduling::OccurrenceGone);
    connect(dsSchedule, &store::TableModel::failed, this,
            [this](const QString& message) { m_services.dialogs.error(message); });
    // The lines chosen so far stay chosen while other instances change Schedule; OK finds
    // the rows they showed.
    gdSchema->setDataSource(dsSchedule, {scheduling::fields::StartDate, scheduling::fields::Event},
                            false);
    // In the order of the fields above: 1 for StartDate, 3 for Event.
    gdSchema->setColumnWeights({1, 3});
    // Nothing is chosen until the user clicks.
    gdSchema->clearSelection();
    gdSchema->setFocus();
}

// Runs at each showing, not just once at creation, so the window is centred again when it is
// reused.
void TfmHandelseval::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::centreOnScreen(*this, m_services.screen);
}

// Has three ways out: a chosen row that has gone leaves the window open, a database error closes
// it with Failed, and a finished copy accepts it.
void TfmHandelseval::btnOk1Click() {
    QList<int> rows;
    for (const QModelIndex& index : gdSchema->selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection model need not give the rows from top to bottom. Lines clicked as 5, 2, 9 are
    // handed on as 2, 5, 9, the order the grid shows.
    std::sort(rows.begin(), rows.end());
    try {
        // The rows the lines showed, wherever other users' changes have moved them since.
        QList<Table::Bookmark> chosen;
        if (m_schedule->isOpen()) {
            for (int row : rows) {
                const Table::Bookmark b = dsSchedule->shownRow(row);
                // One lost row stops the whole OK. All lines are checked before the copy starts,
                // so ScheduleM is still untouched and the user can choose again.
                if (b == 0 || !m_schedule->bookmarkValid(b)) {
                    dsSchedule->reportRowGone();
                    return;
                }
                chosen.append(b);
            }
        }
        // With no line selected, chosen is empty and the copy is still called.
        const PrintChoice choice = m_choice();
        copySelectedOccurrences(*m_schedule, chosen, *m_scheduleM, choice.from, choice.to,
                                m_services.clock);
    } catch (const DbError& e) {
        m_services.dialogs.error(e.message());
        // Tells the caller that the copy failed, as distinct from the user's Abort; the return
        // keeps accept() from replacing that result.
        done(Failed);
        return;
    }
    accept();
}

void TfmHandelseval::btnAvbryt1Click() {
    reject();
}

} // namespace korvex::planprint
