// Occurrence editing in the scheduling window: the panel over the window's left edge that a
// click on a bar opens on that occurrence's Schedule row.
#include "scheduling/tfmschemal.h"

#include "chart/ganttchartwidget.h"
#include "dbwidgets/dbedit.h"
#include "platform/dialogs.h"
#include "scheduling/gantdatapanel.h"
#include "scheduling/occurrences.h"
#include "scheduling/timetypes.h"
#include "store/table.h"

#include <QMenu>
#include <QPushButton>
#include <utility>

namespace korvex::scheduling {

using store::DbError;
using store::Table;

namespace {
const QString NotFound = QStringLiteral("Error in database search!\n\r(Error 1 in Shemal)");
const QString TooFewData = QStringLiteral("Too few data. Data not saved!");
const QString CloseWithoutStoring = QStringLiteral(
    "The changes to this occurrence cannot be stored.\r\nClose without storing them?");
const QString ConfirmDelete = QStringLiteral("Do you want to delete this event?");
const QString ConfirmRepetition =
    QStringLiteral("This will create a repetition of this event.\r\nDo you want to continue?");
} // namespace

// Shows a failure instead of passing it on, so Chart1Click and btnStang1Click still hide the panel
// afterwards.
void TfmSchemal::dropAbandonedRepetition() {
    if (!scheduleReady())
        return;
    try {
        // The qualified name reaches the free function; without it the call would find this
        // member.
        scheduling::dropAbandonedRepetition(*m_schedule);
    } catch (const DbError& e) {
        showDbError(e.message());
    }
}

// True when the window may close. A field with refused text keeps it open, and so does a failed
// store unless the user agrees to lose the change. Refused text is looked for first, before the
// row is touched.
bool TfmSchemal::leavePanelRow() {
    if (!scheduleReady())
        return true;
    for (dbwidgets::DbEdit* e : pnlGantdata->edits()) {
        if (e->hasRefusedText()) {
            // The field must be in sight to be mended.
            pnlGantdata->show();
            pnlGantdata->raise();
            e->commit();
            return false;
        }
    }
    try {
        leaveOccurrence(*m_schedule);
    } catch (const DbError& e) {
        showDbError(e.message());
        // A window that can never store the change may still be closed, if the user says so.
        if (!m_services.dialogs.confirm(CloseWithoutStoring))
            return false;
        // The user has already given the change up, so a failing cancel must not hold the window
        // open.
        try {
            m_schedule->cancel();
        } catch (const DbError&) {
        }
    }
    return true;
}

// QDialog's accept() and reject() both end here, so the row is settled whichever way the dialog is
// closed.
void TfmSchemal::done(int result) {
    if (!leavePanelRow())
        return;
    QDialog::done(result);
}

// Finds the row by the bar's event name and start date. The panel is shown only once the row is
// current; on a failure BarClicked stays as it was.
void TfmSchemal::Series1Click(const chart::Bar& bar) {
    if (!scheduleReady())
        return;
    try {
        if (!openOccurrence(*m_schedule, bar.label, bar.start)) {
            showDbError(NotFound);
            return;
        }
    } catch (const DbError& e) {
        showDbError(e.message());
        return;
    }
    BarClicked = true;
    pnlGantdata->show();
    pnlGantdata->raise();
}

// BarClicked is good for one call: after a click on a bar the panel stays and the flag is cleared,
// so the next click that hits no bar drops an abandoned repetition and hides the panel.
void TfmSchemal::Chart1Click() {
    if (pnlGantdata->isVisible() && !BarClicked) {
        dropAbandonedRepetition();
        pnlGantdata->hide();
    }
    BarClicked = false;
}

// The time type choice comes first, then the fields, then the row, since each step works on what
// the one before left. With too few data the panel stays open and the chart is not rebuilt.
void TfmSchemal::btnSparaClick() {
    if (!fieldCheckBeforeButton())
        return;
    if (!scheduleReady())
        return;
    // The first field that refuses its text ends the save before the row is stored.
    for (dbwidgets::DbEdit* e : pnlGantdata->edits())
        if (!e->commit())
            return;
    try {
        if (saveOccurrence(*m_schedule) == SaveResult::TooFewData) {
            m_services.dialogs.message(TooFewData);
            return;
        }
    } catch (const DbError& e) {
        showDbError(e.message());
        if (e.code() != store::ErrorCode::RowDeleted)
            return; // the change is still there to be saved again
        // Another instance deleted the occurrence: there is nothing left to edit, and the
        // rebuild takes its bar away.
        pnlGantdata->hide();
    }
    ChartUpdate();
}

// Past the two checks the chart is rebuilt in every case, also after a no or a failed delete.
void TfmSchemal::btnRadera1Click() {
    if (!fieldCheckBeforeButton())
        return;
    if (!scheduleReady())
        return;
    if (m_services.dialogs.confirm(ConfirmDelete)) {
        try {
            deleteOccurrence(*m_schedule);
        } catch (const DbError& e) {
            showDbError(e.message());
        }
    }
    ChartUpdate();
}

// Only begins the repetition, so the chart is not rebuilt here; btnSparaClick does that after
// storing. Closing the panel instead goes through dropAbandonedRepetition().
void TfmSchemal::btnNy1Click() {
    if (!fieldCheckBeforeButton())
        return;
    if (!scheduleReady())
        return;
    if (!m_services.dialogs.confirm(ConfirmRepetition))
        return;
    try {
        beginRepetition(*m_schedule);
    } catch (const DbError& e) {
        showDbError(e.message());
        return;
    }
    pnlGantdata->dbedChecklista->setFocus(Qt::OtherFocusReason);
}

void TfmSchemal::btnStang1Click() {
    if (!fieldCheckBeforeButton())
        return;
    dropAbandonedRepetition();
    pnlGantdata->hide();
}

// popup() returns at once, so leaving the field is not held up. fieldCheckBeforeButton() uses
// exec() for the same menu because a button has to wait for the word.
void TfmSchemal::dbedTidSortExit() {
    if (!pnlGantdata->isVisible() || IsTimeType(pnlGantdata->dbedTidSort->text()))
        return;
    PopupMenu1->popup(timeTypeMenuPlace());
}

// The menu opens at the field, where the user is looking.
QPoint TfmSchemal::timeTypeMenuPlace() const {
    const dbwidgets::DbEdit* field = pnlGantdata->dbedTidSort;
    return field->mapToGlobal(QPoint(0, field->height()));
}

bool TfmSchemal::isPanelButton(const QWidget* widget) const {
    return widget && (widget == pnlGantdata->btnNy1 || widget == pnlGantdata->btnSpara ||
                      widget == pnlGantdata->btnRadera1 || widget == pnlGantdata->btnStang1);
}

// The time type menu waits for the choice here, so the button works with the word chosen.
bool TfmSchemal::fieldCheckBeforeButton() {
    // Taken and cleared in one step, so a field is checked for one button press only. The QPointer
    // turns null if the widget is destroyed, which counts as nothing to check.
    const QPointer<QWidget> field = std::exchange(m_fieldLeftForButton, nullptr);
    if (!field)
        return true;
    if (const auto* edit = qobject_cast<dbwidgets::DbEdit*>(field); edit && edit->hasRefusedText())
        return false;
    // Closing the menu without a choice does not stop the button: true is returned either way, and
    // only refused text gives false.
    if (field == pnlGantdata->dbedTidSort && pnlGantdata->isVisible() &&
        !IsTimeType(pnlGantdata->dbedTidSort->text()))
        PopupMenu1->exec(timeTypeMenuPlace());
    return true;
}

void TfmSchemal::setTimeTypeWord(const QString& word) {
    pnlGantdata->dbedTidSort->enterText(word);
}

void TfmSchemal::dbedChecklistaPick() {
    if (!scheduleReady() || !pnlGantdata->isVisible())
        return;
    // Editing starts before PickChecklist() is called, so a row that cannot be edited is reported
    // before a choice is made. A row already being edited or entered is used as it is.
    try {
        if (m_schedule->state() == Table::State::Browse && m_schedule->recordCount() > 0)
            m_schedule->edit();
    } catch (const DbError& e) {
        showDbError(e.message());
        return;
    }
    pnlGantdata->dbedChecklista->enterText(PickChecklist());
    pnlGantdata->dbedStartdatum->setFocus(Qt::OtherFocusReason);
}

} // namespace korvex::scheduling
