/*
 * Takes the application through its windows by triggering menu items and clicking widgets, and
 * saves a picture at each stop. run() shows the main window and passes each menu item to
 * openFromMain, which registers a handler for the expected window in m_script and then triggers
 * the item. The handler receives the window, brings it into a presentable state, saves the picture
 * and closes it. The scheduling handler registers three more handlers, because its print command
 * leads through further windows. Failed expectations are noted as problems in the picture folder,
 * and the tour goes on.
 */
#include "windowtour.h"

#include "app/tfmstart.h"
#include "app/windowopeners.h"
#include "chart/ganttchartwidget.h"
#include "chart/ganttlayout.h"
#include "checklists/tfmexempellista.h"
#include "checklists/tfmlista.h"
#include "dbwidgets/dbgrid.h"
#include "fileup/updaterwindow.h"
#include "pictures.h"
#include "planprint/tfmgrafut.h"
#include "planprint/tfmhandelseval.h"
#include "report/tqrstandardpreview.h"
#include "scheduling/tfmschemal.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace korvex::screens {

namespace {

// Lets queued work (activation, layout, painting) run, as a user's pause would.
void settle() {
    // Handling one event can queue others, such as a layout change that asks for a repaint, so one
    // pass could stop too early. Ten passes are a fixed amount, not a wait for a result;
    // checklistPreview waits on a condition instead.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

void activate(QWidget& window) {
    QApplication::setActiveWindow(&window);
    settle();
}

template <typename T> T* child(QWidget& window, const QString& name) {
    return window.findChild<T*>(name);
}

// The window's own menu item of that name, not one of a window it owns.
QAction* item(QWidget& window, const QString& name) {
    // findChildren searches the whole object tree, so it can also return actions that belong to
    // other windows below this one.
    for (QAction* action : window.findChildren<QAction*>(name)) {
        // Menus are windows of their own; the window they belong to is further up.
        QObject* up = action->parent();
        // Climbs from the action to the first ancestor that is a window but not a popup. For an
        // action in a QMenu on a menu bar the walk passes the menu, which is a popup, then the
        // bar, and stops at the window. The cast is valid only after isWidgetType().
        while (up && !(up->isWidgetType() && static_cast<QWidget*>(up)->isWindow() &&
                       static_cast<QWidget*>(up)->windowType() != Qt::Popup))
            up = up->parent();
        if (up == &window)
            return action;
    }
    // Also reached when the name exists only in an owned window, so callers have to test for null.
    return nullptr;
}

// The occurrence that is worked on in the scheduling picture, and the events whose coming
// occurrences are picked in the event selection.
const QString PanelEvent = QStringLiteral("Fire doors");
const QStringList PickedEvents{"Alarm system",       "Boiler room", "Electrical panels",
                               "Emergency lighting", "Fire doors",  "Fire extinguishers"};
// The picked occurrences start within these days from today.
constexpr int PickFrom = -30;
// Both bounds are inclusive: eventSelection skips only starts before or after them. With today on
// 31 January the earliest start picked is 1 January.
constexpr int PickTo = 120;

const QString EditedList = QStringLiteral("Monthly safety round.DAT");
const QString SourceList = QStringLiteral("Fire extinguishers.DAT");
const QString PrintedList = QStringLiteral("Fire safety yearly.DAT");

} // namespace

WindowTour::WindowTour(test::Doubles& doubles, platform::AppValues& values, PictureFolder& pictures)
    : m_doubles(doubles), m_values(values), m_pictures(pictures) {}

void WindowTour::run() {
    app::TfmStart main(m_doubles.services(), m_values);
    // Set before any other window is opened, so that whatever reads the value from m_values finds
    // it filled in.
    m_values.workAreaHeight = main.workAreaHeight();
    app::installWindowOpeners(main);
    main.show();
    activate(main);
    m_pictures.save(main, QStringLiteral("main-window"));

    // If the window is modal, trigger() in openFromMain does not return until it has closed, so a
    // handler has to end by closing its window.
    openFromMain(main, "mnForetag", QStringLiteral("fmCompany"), [this](QWidget& w) {
        m_pictures.save(w, QStringLiteral("company-data"));
        w.close();
    });
    openFromMain(main, "mnOmDravelle", QStringLiteral("AboutBox"), [this](QWidget& w) {
        m_pictures.save(w, QStringLiteral("about-box"));
        w.close();
    });
    openFromMain(main, "mnSchemalaggning", QStringLiteral("TfmSchemal"),
                 [this](QWidget& w) { scheduling(w); });
    openFromMain(main, "mnChecklistaSkapa", QStringLiteral("TfmLista"),
                 [this](QWidget& w) { checklistEditor(w); });
    openFromMain(main, "mnInspections", QStringLiteral("TfmInspections"),
                 [this](QWidget& w) { inspections(w); });
    // Queued before the item is triggered, because the file question comes up on the way to the
    // preview. The name is joined with a plain +, so folders.standardLists has to end with a
    // separator.
    m_doubles.dialogs.fileAnswers.enqueue(m_values.folders.standardLists + PrintedList);
    openFromMain(main, "mnChecklistaUtskrift", QStringLiteral("TQRStandardPreview"),
                 [this](QWidget& w) { checklistPreview(w); });
    main.hide();
    fileup();

    // Several steps simply move on when a button or menu item is not found, and this list brings
    // that to light. Without mnUtskrift, for example, print-planning, event-selection and
    // planning-chart would be missing here. The names must match those given to save(), and a new
    // picture needs its name added.
    for (const char* name :
         {"main-window", "company-data", "about-box", "scheduling", "print-planning",
          "event-selection", "planning-chart", "checklist-editor", "checklist-preview",
          "inspections", "inspection-record", "korvexfileup"})
        if (!m_pictures.saved().contains(QLatin1String(name)))
            m_pictures.problem(QStringLiteral("No picture of %1").arg(QLatin1String(name)));
    // File questions are expected, since the tour queues answers for them. Any other kind of
    // dialog means that something unplanned happened, so its text is noted.
    for (const auto& shown : m_doubles.dialogs.shown) {
        using Kind = test::ScriptedDialogs::Kind;
        if (shown.kind != Kind::OpenFile)
            m_pictures.problem(QStringLiteral("A message came up: ") + shown.text);
    }
}

// Opens a window from the main menu and checks that it came. The action is handed to m_script
// under the window's name before the trigger, because the window may need handling while trigger()
// is still running.
void WindowTour::openFromMain(QWidget& main, const char* name, const QString& window,
                              test::ModalScript::Action action) {
    // Only entries added from here on count, so an earlier window of the same name cannot satisfy
    // the check. With 3 entries already seen, the search starts at index 3.
    const qsizetype before = m_script.seen.size();
    m_script.on(window, std::move(action));
    auto* menuItem = item(main, QLatin1String(name));
    // Triggering a disabled QAction does nothing, so a disabled item is reported just like a
    // missing one.
    if (!menuItem || !menuItem->isEnabled()) {
        m_pictures.problem(QStringLiteral("No menu item %1").arg(QLatin1String(name)));
        return;
    }
    menuItem->trigger();
    settle();
    bool came = false;
    // An entry needs only to begin with the window name; whatever follows it is ignored.
    for (qsizetype i = before; i < m_script.seen.size(); ++i)
        came = came || m_script.seen[i].startsWith(window);
    if (!came)
        m_pictures.problem(QStringLiteral("%1 did not open %2").arg(QLatin1String(name), window));
}

void WindowTour::scheduling(QWidget& window) {
    // The cast is unchecked and relies on this method being registered for TfmSchemal alone.
    auto& schedule = static_cast<scheduling::TfmSchemal&>(window);
    activate(schedule);
    // A click on a finished occurrence of the chart opens the occurrence panel.
    chart::GanttChartWidget* chart = schedule.chart();
    const QDate today = m_doubles.clock.today();
    int picked = -1;
    for (int i = 0; i < chart->bars().barCount() && picked < 0; ++i) {
        // Both comparisons are strict, so the bar must start 41 to 79 days before today. The loop
        // condition ends the search at the first match.
        const chart::Bar& bar = chart->bars().bar(i);
        if (bar.label == PanelEvent && bar.start < today.addDays(-40) &&
            bar.start > today.addDays(-80))
            picked = i;
    }
    if (picked < 0) {
        m_pictures.problem(QStringLiteral("No bar of %1 on the scheduling chart").arg(PanelEvent));
    } else {
        // Builds the layout from the chart's own view, style and rectangle, so that the bar's
        // centre comes out in the chart's widget coordinates, which mouseClick expects.
        const QPoint at = chart::GanttLayout(chart->view(), chart->style(), chart->rect(), chart)
                              .barRect(chart->bars().bar(picked))
                              .center()
                              .toPoint();
        QTest::mouseClick(chart, Qt::LeftButton, {}, at);
        settle();
    }
    auto* panel = child<QWidget>(schedule, QStringLiteral("pnlGantdata"));
    // The picture is saved even if the panel is absent, so a failure here gives both a problem and
    // a picture showing the state.
    if (!panel || !panel->isVisible())
        m_pictures.problem(QStringLiteral("The occurrence panel did not open"));
    m_pictures.save(schedule, QStringLiteral("scheduling"));
    if (auto* close = child<QAbstractButton>(schedule, QStringLiteral("btnStang1")))
        close->click();

    // All three are registered before printing starts, because the windows follow from one
    // another: OK in the print dialog leads to the event selection, and OK there to the chart. By
    // the time trigger() returns, it would be too late to add them.
    m_script.on(QStringLiteral("TfmPlanutskrift"), [this](QWidget& w) { printPlanning(w); });
    m_script.on(QStringLiteral("TfmHandelseval"), [this](QWidget& w) { eventSelection(w); });
    m_script.on(QStringLiteral("TfmGrafut"), [this](QWidget& w) { planningChart(w); });
    if (auto* print = item(schedule, QStringLiteral("mnUtskrift")))
        print->trigger();
    schedule.close();
}

void WindowTour::printPlanning(QWidget& dialog) {
    settle();
    m_pictures.save(dialog, QStringLiteral("print-planning"));
    // Chosen occurrences, as a chart.
    const auto choose = [&](const char* group, const QString& text) {
        auto* box = child<QGroupBox>(dialog, QLatin1String(group));
        // A missing group gives an empty list, and a text that no button carries clicks nothing.
        // Neither is noted here; if the chart then fails to open, run() reports its picture as
        // missing.
        for (QAbstractButton* b :
             box ? box->findChildren<QAbstractButton*>() : QList<QAbstractButton*>())
            if (b->text() == text)
                b->click();
    };
    choose("rgOmfangsval", QStringLiteral("Selected events"));
    choose("rgSatt", QStringLiteral("Graphics"));
    // Without an OK button the dialog is closed instead, so that the tour is not left standing in
    // it.
    if (auto* ok = child<QAbstractButton>(dialog, QStringLiteral("btnOK")))
        ok->click();
    else
        dialog.close();
}

void WindowTour::eventSelection(QWidget& window) {
    auto& selection = static_cast<planprint::TfmHandelseval&>(window);
    settle();
    QTableView* grid = selection.grid();
    const QDate today = m_doubles.clock.today();
    QModelIndex first;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        // Column 0 is read through EditRole to get a date that can be compared, not its display
        // text. Column 1 holds the event name.
        const QDate start = grid->model()->index(row, 0).data(Qt::EditRole).toDate();
        const QModelIndex event = grid->model()->index(row, 1);
        if (!PickedEvents.contains(event.data().toString()) || start < today.addDays(PickFrom) ||
            start > today.addDays(PickTo))
            continue;
        // visualRect is relative to the viewport, so the row has to be scrolled into view before a
        // click at its centre can hit it.
        grid->scrollTo(event);
        // A click picks the first, Ctrl+click adds the others.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton,
                          first.isValid() ? Qt::ControlModifier : Qt::NoModifier,
                          grid->visualRect(event).center());
        if (!first.isValid())
            first = event;
    }
    // One occurrence is not enough: the picture is meant to show a multiple selection, so fewer
    // than two selected rows is a problem.
    if (!first.isValid() || grid->selectionModel()->selectedRows().size() < 2)
        m_pictures.problem(QStringLiteral("No occurrences to select"));
    // The clicks leave the grid at the last row picked. Going back puts the first one at the top
    // of the picture.
    grid->scrollTo(first, QAbstractItemView::PositionAtTop);
    settle();
    m_pictures.save(selection, QStringLiteral("event-selection"));
    if (auto* ok = child<QAbstractButton>(selection, QStringLiteral("btnOk1")))
        ok->click();
    else
        selection.close();
}

void WindowTour::planningChart(QWidget& window) {
    auto& chartWindow = static_cast<planprint::TfmGrafut&>(window);
    activate(chartWindow);
    // An empty chart is noted but still saved, so the picture exists for run()'s final check.
    if (chartWindow.chart()->bars().barCount() == 0)
        m_pictures.problem(QStringLiteral("The planning chart has no bars"));
    m_pictures.save(chartWindow, QStringLiteral("planning-chart"));
    if (auto* exit = item(chartWindow, QStringLiteral("mnExit")))
        exit->trigger();
    else
        chartWindow.close();
}

void WindowTour::checklistEditor(QWidget& window) {
    auto& editor = static_cast<checklists::TfmLista&>(window);
    activate(editor);
    auto& answers = m_doubles.dialogs.fileAnswers;
    // Each answer is queued just before the item that asks for it and settled afterwards, so that
    // the first question gets EditedList and the second SourceList.
    answers.enqueue(m_values.folders.standardLists + EditedList);
    if (auto* open = item(editor, QStringLiteral("mnBefintligLista")))
        open->trigger();
    settle();
    // filePath() adds a separator where needed, so unlike standardLists this folder value may come
    // without one.
    answers.enqueue(QDir(m_values.folders.sourceLists).filePath(SourceList));
    if (auto* source = item(editor, QStringLiteral("mnOppnaExempel")))
        source->trigger();
    settle();
    checklists::TfmExempellista* source = editor.sourceWindow();
    auto* editorGrid = child<QTableView>(editor, QStringLiteral("gdLista"));
    auto* sourceGrid = child<QTableView>(*source, QStringLiteral("gdExempel"));
    if (!editorGrid || editorGrid->model()->rowCount() == 0 || !source->isVisible() ||
        !sourceGrid || sourceGrid->model()->rowCount() == 0) {
        m_pictures.problem(QStringLiteral("The checklist editor or its source list is empty"));
    } else {
        // Marks a row in each grid for the picture. Indexes count from 0, so this is the third row
        // in the editor and the second in the source list.
        editorGrid->setCurrentIndex(editorGrid->model()->index(2, 1));
        sourceGrid->setCurrentIndex(sourceGrid->model()->index(1, 1));
        settle();
        // The editor and its source list are separate windows, so their framed pictures are
        // combined into one.
        m_pictures.save(stackedPictures({framedPicture(editor), framedPicture(*source)}),
                        QStringLiteral("checklist-editor"));
    }
    // The source list is left first, while the editor that supplied it is still open.
    if (auto* exit = item(*source, QStringLiteral("mnAter")))
        exit->trigger();
    if (auto* exit = item(editor, QStringLiteral("mnAter")))
        exit->trigger();
    settle();
    // Needed only if the menu item was not found or did not close the editor.
    if (editor.isVisible())
        editor.close();
}

void WindowTour::checklistPreview(QWidget& window) {
    auto& preview = static_cast<report::TQRStandardPreview&>(window);
    // qWaitFor keeps events running while it waits, for at most 20 seconds. A timeout and a
    // finished print without pages are noted alike, and the preview is saved in both cases.
    if (!QTest::qWaitFor([&] { return !preview.isGenerating(); }, 20000) ||
        preview.pageCount() == 0)
        m_pictures.problem(QStringLiteral("The checklist print made no pages"));
    settle();
    m_pictures.save(preview, QStringLiteral("checklist-preview"));
    preview.close();
}

void WindowTour::inspections(QWidget& window) {
    activate(window);
    auto* grid = child<QTableWidget>(window, QStringLiteral("grOccurrences"));
    if (!grid || grid->rowCount() == 0)
        m_pictures.problem(QStringLiteral("The Inspections window lists no occurrence"));
    settle();
    // Saved before the choice below changes what the grid lists.
    m_pictures.save(window, QStringLiteral("inspections"));
    // The latest finished record of the fire doors, as History opens it.
    if (auto* choice = child<QComboBox>(window, QStringLiteral("cbChoice")))
        choice->setCurrentText(QStringLiteral("Finished"));
    // The loop does not stop at a match, so the last one wins: with matches in rows 2, 5 and 9,
    // row ends as 9. This gives the latest record as long as the grid lists older ones first. A
    // missing grid leaves -1 and is reported like a missing record.
    int row = -1;
    for (int r = 0; grid && r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text() == QLatin1String("Fire doors"))
            row = r;
    if (row < 0) {
        m_pictures.problem(QStringLiteral("No finished record of the fire doors"));
    } else {
        // The click on btRecord carries no row, so the current cell has to be set first. The
        // handler must likewise be in place before the click.
        grid->setCurrentCell(row, 0);
        m_script.on(QStringLiteral("TfmInspectionRecord"), [this](QWidget& record) {
            activate(record);
            settle();
            m_pictures.save(record, QStringLiteral("inspection-record"));
            record.close();
        });
        if (auto* open = child<QAbstractButton>(window, QStringLiteral("btRecord")))
            open->click();
    }
    window.close();
}

// Builds the form directly, since it is not reached from the main menu. It is shown with show(),
// which returns at once, so no m_script handler is needed, and it is destroyed when the method
// ends.
void WindowTour::fileup() {
    fileup::TForm1 form(m_values.folders.databases, m_doubles.dialogs, m_doubles.screen);
    form.show();
    activate(form);
    if (auto* start = child<QAbstractButton>(form, QStringLiteral("btnStart")))
        start->click();
    settle();
    m_pictures.save(form, QStringLiteral("korvexfileup"));
}

} // namespace korvex::screens
