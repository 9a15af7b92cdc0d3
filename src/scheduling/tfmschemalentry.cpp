// The new-event entry, the list, the chart navigation and the menu of the scheduling window.
#include "scheduling/tfmschemal.h"

#include "chart/ganttchartwidget.h"
#include "dbwidgets/datefield.h"
#include "dbwidgets/spinfield.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "scheduling/chartbars.h"
#include "scheduling/eventstore.h"
#include "scheduling/gantdatapanel.h"
#include "scheduling/schedulefields.h"
#include "store/catalogue.h"
#include "store/table.h"
#include "store/tablemodel.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <utility>

namespace korvex::scheduling {

using store::DbError;
using store::Table;

namespace {
const QString DuplicateName =
    QStringLiteral("A event with this designation alreade exists.\n\rPlease choose another name.");
const QString OpenListFirst = QStringLiteral("Open the list and select event");
const QString ConfirmDeleteAll =
    QStringLiteral("Do you want all occurencies of this event deleted?\r\n(");
const QString StarHelp =
    QStringLiteral("Press right mouse button or F10\n\rto open a window with existing checklists.");

// With no current row the word is empty, and btnSaveClick passes it on to saveEvent as it is.
QString selectedWord(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item ? item->text() : QString();
}
} // namespace

void TfmSchemal::ChartUpdate() {
    if (!scheduleReady())
        return;
    dropAbandonedRepetition();
    try {
        // Shows what other instances have stored since the last rebuild.
        m_schedule->refresh();
        // The walk over the table finishes before setBars is called, so a DbError from the refresh
        // or the walk leaves the previous bars on the chart.
        Chart1->setBars(walkChartBars(*m_schedule, m_services.clock));
    } catch (const DbError& e) {
        showDbError(e.message());
    }
}

QString TfmSchemal::PickChecklist() {
    platform::FileRequest request;
    request.title = tr("Open checklist");
    request.folder = m_values.folders.standardLists;
    request.filter = QStringLiteral("Lists (*.DAT *.dat)");
    const QString path = m_services.dialogs.openFile(request);
    if (path.isEmpty())
        return {};
    return store::listName(QFileInfo(path).fileName());
}

// Both fields are enabled before the focus moves, because a disabled widget cannot take the
// keyboard focus.
void TfmSchemal::btnNyClick() {
    edBeteckning->setEnabled(true);
    edChecklista->setEnabled(true);
    edBeteckning->clear();
    edChecklista->clear();
    edBeteckning->setFocus(Qt::OtherFocusReason);
}

bool TfmSchemal::edBeteckningExit() {
    // The flag is taken and cleared in one step, so one leaving of the name is checked once. When
    // Save calls this after the check has already run, it gets true at once and no second box
    // appears.
    if (!std::exchange(m_nameCheckPending, false))
        return true;
    // The message box below takes the focus away while m_checkingName is set; a call that arrives
    // during it stops here instead of opening another box.
    if (!scheduleReady() || m_checkingName || !edBeteckning->isEnabled())
        return true;
    m_checkingName = true;
    bool free = true;
    dropAbandonedRepetition();
    try {
        if (eventNameExists(*m_schedule, edBeteckning->text())) {
            free = false;
            showDbError(DuplicateName);
            edBeteckning->clear();
            edBeteckning->setFocus(Qt::OtherFocusReason);
        }
    } catch (const DbError& e) {
        // A lookup that fails leaves free true: the error is shown, the name stays in the field,
        // and btnSaveClick carries on.
        showDbError(e.message());
    }
    m_checkingName = false;
    return free;
}

void TfmSchemal::btnSaveClick() {
    // Save reached straight from the name (a click, Tab and Space) comes before the name's own
    // check has run: a refused name stops it.
    if (!edBeteckningExit())
        return;
    // The series starts on the date shown and typed, or not at all.
    if (!dtpDatum->commit() || !scheduleReady())
        return;
    dropAbandonedRepetition();
    EventEntry entry;
    entry.event = edBeteckning->text();
    entry.checklist = edChecklista->text();
    entry.firstDate = dtpDatum->date();
    entry.intervalType = selectedWord(lboxIntervall);
    entry.intervalQuantity = seIntervall->value();
    entry.durationType = selectedWord(lBoxLangd);
    entry.durationQuantity = seLangd->value();
    entry.repetitions = seAntal->value();
    try {
        // The first date that the series reports replaces the typed one in the field; an invalid
        // date leaves the field alone.
        const OccurrenceSeries series = saveEvent(*m_schedule, entry);
        if (series.firstDate.isValid())
            dtpDatum->setDate(series.firstDate);
    } catch (const DbError& e) {
        showDbError(e.message());
    }
    // This runs after a failed save too, so the chart shows what the table holds now.
    ChartUpdate();
}

// Deletes by name, not by row: the table's current row only supplies the Event whose occurrences
// all go. The list must therefore be open, so that the user can see which row is selected.
void TfmSchemal::btnRaderaClick() {
    if (pnlLista->isHidden()) {
        m_services.dialogs.message(OpenListFirst);
        return;
    }
    if (!scheduleReady())
        return;
    dropAbandonedRepetition();
    try {
        if (m_schedule->recordCount() == 0)
            return;
        // The row selected in the list may have been deleted by another instance meanwhile.
        if (!m_schedule->bookmarkValid(m_schedule->bookmark())) {
            m_scheduleModel->reportRowGone();
            return;
        }
        // The name is copied before the question is asked, so the delete uses exactly the name
        // that the user confirmed.
        const QString name = m_schedule->text(fields::Event);
        if (!m_services.dialogs.confirm(ConfirmDeleteAll + name + QStringLiteral(")")))
            return;
        deleteEvent(*m_schedule, name);
    } catch (const DbError& e) {
        showDbError(e.message());
    }
    ChartUpdate();
}

void TfmSchemal::lbStarClick() {
    m_services.dialogs.message(StarHelp);
}

// PickChecklist gives an empty string when cancelled, so cancelling empties the field as well. The
// focus moves on to the interval list either way.
void TfmSchemal::edChecklistaPick() {
    if (!edChecklista->isEnabled())
        return;
    edChecklista->setText(PickChecklist());
    lboxIntervall->setFocus(Qt::OtherFocusReason);
}

void TfmSchemal::btnVisaTabellClick() {
    pnlLista->show();
    // Raising the list puts it above its siblings, the occurrence panel included, so an open panel
    // has to be raised again after it.
    pnlLista->raise();
    if (pnlGantdata->isVisible())
        pnlGantdata->raise();
}

void TfmSchemal::btnDoljTabellClick() {
    pnlLista->hide();
}

void TfmSchemal::sbLeftClick() {
    Chart1->panLeft();
}
void TfmSchemal::sbRightClick() {
    Chart1->panRight();
}
void TfmSchemal::sbUpClick() {
    Chart1->panUp();
}
void TfmSchemal::sbDownClick() {
    Chart1->panDown();
}
void TfmSchemal::sbZoomInClick() {
    Chart1->zoomIn();
}
void TfmSchemal::sbZoomOutClick() {
    Chart1->zoomOut();
}

void TfmSchemal::mnAterClick() {
    // QDialog turns a close into a reject, which reaches done(), where the typed occurrence is
    // stored or the closing is stopped.
    close();
}

void TfmSchemal::setPrintOpener(PrintOpener opener) {
    // The opener is tested before it is moved from, since its state afterwards is unspecified. An
    // empty opener disables Print again.
    mnUtskrift->setEnabled(static_cast<bool>(opener));
    m_printOpener = std::move(opener);
}

void TfmSchemal::mnUtskriftClick() {
    if (m_printOpener)
        m_printOpener(*this);
}

void TfmSchemal::mnHjalpClick() {
    m_services.help.showTopic(HelpContext);
}

} // namespace korvex::scheduling
