#pragma once

#include "platform/appvalues.h"
#include "platform/services.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolButton;

namespace korvex::store {
class Table;
class TableModel;
} // namespace korvex::store
namespace korvex::dbwidgets {
class DateField;
class DbGrid;
class DbEdit;
class SpinField;
} // namespace korvex::dbwidgets
namespace korvex::chart {
class GanttChartWidget;
struct Bar;
} // namespace korvex::chart

namespace korvex::scheduling {

class GantdataPanel;

// The scheduling window: the new-event entry at the top with the chart navigation at its
// right, the occurrence list (hidden until asked for), the Gantt chart of all occurrences at
// the bottom, and the occurrence panel over the left edge, opened by a click on a bar.
// Schedule is opened shared, so other instances may work on it at the same time.
class TfmSchemal : public QDialog {
    Q_OBJECT
public:
    TfmSchemal(const platform::Services& services, const platform::AppValues& values,
               QWidget* owner);
    ~TfmSchemal() override;

    static constexpr int HelpContext = 2;

    // What Print runs, with this window as owner. The planning printout sits above scheduling,
    // so the program that opens the window plugs it in; Print stays disabled until then.
    using PrintOpener = std::function<void(QWidget& owner)>;
    void setPrintOpener(PrintOpener opener);

    store::Table* schedule() const { return m_schedule; }
    chart::GanttChartWidget* chart() const { return Chart1; }

    // Rebuilds every bar from Schedule; the table's row and index stay as they were.
    void ChartUpdate();
    // The checklist file dialog: the chosen checklist's list name, empty when cancelled.
    QString PickChecklist();

    // --- new-event entry ---
    void btnNyClick();
    // The duplicate-name check of the name just left; false when the name was refused (the box
    // shown, the name emptied and focused).
    bool edBeteckningExit();
    void btnSaveClick();
    void btnRaderaClick();
    void lbStarClick();
    void edChecklistaPick();

    // --- list, navigation, menu ---
    void btnVisaTabellClick();
    void btnDoljTabellClick();
    void sbLeftClick();
    void sbRightClick();
    void sbUpClick();
    void sbDownClick();
    void sbZoomInClick();
    void sbZoomOutClick();
    void mnAterClick();
    void mnUtskriftClick();
    void mnHjalpClick();

    // --- chart clicks ---
    void Series1Click(const chart::Bar& bar);
    void Chart1Click();

    // --- occurrence panel ---
    void btnSparaClick();
    void btnRadera1Click();
    void btnNy1Click();
    void btnStang1Click();
    void dbedTidSortExit();
    void dbedChecklistaPick();
    void setTimeTypeWord(const QString& word); // the items of PopupMenu1

    bool barClicked() const { return BarClicked; }

public slots:
    // Every way of closing the window (Exit, the close box) ends here: it closes only once what
    // was typed into an occurrence is stored, as a move to another row would store it.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool pickChecklistFor(QObject* watched);
    void FormCreate();
    void buildEntryBand();
    void buildNavigation();
    void buildListAndChart();
    void buildOccurrencePanel();
    void buildMenus();
    void placeControls();
    void placeChart();
    bool scheduleReady() const;
    void showDbError(const QString& message);
    // A repetition begun with New but left with nothing but its Event is dropped rather than
    // stored as a row that no bar would ever show.
    void dropAbandonedRepetition();
    // Stores what was typed into the occurrence as the window closes. When it cannot be
    // stored: shows why and asks whether to close without it; false to stay.
    bool leavePanelRow();
    // A panel button clicked straight from a field: the field's own check comes first (a refused
    // text, the time type menu). False when the field refused its text: it has said so and has
    // the focus back, and the button does nothing.
    bool fieldCheckBeforeButton();
    QPoint timeTypeMenuPlace() const;
    bool isPanelButton(const QWidget* widget) const;

    platform::Services m_services;
    const platform::AppValues m_values;
    PrintOpener m_printOpener;
    store::Table* m_schedule = nullptr;
    store::TableModel* m_scheduleModel = nullptr;
    bool BarClicked = false;
    bool m_going = false; // the window is being destroyed
    bool m_checkingName = false;
    // The name was left and its check has not run yet: Save runs it first.
    bool m_nameCheckPending = false;
    QPointer<QWidget> m_fieldLeftForButton;

    QMenuBar* m_menuBar = nullptr;
    QAction* mnAter = nullptr;
    QAction* mnUtskrift = nullptr;
    QAction* mnHjalp = nullptr;
    QWidget* m_client = nullptr;

    QPushButton* btnNy = nullptr;
    QPushButton* btnRadera = nullptr;
    QLabel* lbBeteckning = nullptr;
    QLineEdit* edBeteckning = nullptr;
    QLabel* lbChecklista = nullptr;
    QLineEdit* edChecklista = nullptr;
    QLabel* lbStar = nullptr;
    QGroupBox* pnlIntervall = nullptr;
    QListWidget* lboxIntervall = nullptr;
    dbwidgets::SpinField* seIntervall = nullptr;
    QGroupBox* pnlLangd = nullptr;
    QListWidget* lBoxLangd = nullptr;
    dbwidgets::SpinField* seLangd = nullptr;
    QLabel* lbDatum = nullptr;
    dbwidgets::DateField* dtpDatum = nullptr;
    QLabel* lbAntal = nullptr;
    dbwidgets::SpinField* seAntal = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnVisaTabell = nullptr;
    QPushButton* btnDoljTabell = nullptr;
    QGroupBox* pnlGrafik = nullptr;
    QToolButton* sbZoomIn = nullptr;
    QToolButton* sbZoomOut = nullptr;
    QToolButton* sbUp = nullptr;
    QToolButton* sbDown = nullptr;
    QToolButton* sbLeft = nullptr;
    QToolButton* sbRight = nullptr;
    QWidget* pnlLista = nullptr;
    dbwidgets::DbGrid* gdSchema = nullptr;
    chart::GanttChartWidget* Chart1 = nullptr;
    GantdataPanel* pnlGantdata = nullptr;
    QMenu* PopupMenu1 = nullptr;
};

} // namespace korvex::scheduling
