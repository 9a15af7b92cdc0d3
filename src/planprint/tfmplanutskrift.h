#pragma once

#include "planprint/printoptions.h"
#include "platform/appvalues.h"
#include "platform/services.h"

#include <QDialog>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPushButton;

namespace korvex::dbwidgets {
class DateField;
}

namespace korvex::planprint {

class TfmGrafut;
class TfmHandelseval;
class TfmqrPlanutskriftLista;

// The print planning dialog: what to print (all events or chosen occurrences; the list, the
// chart or both) and From..To as whole days. OK fills ScheduleM and produces the outputs in
// order, then closes; Abort, Close and the close box close without printing.
class TfmPlanutskrift : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 3;

    TfmPlanutskrift(const platform::Services& services, const platform::AppValues& values,
                    QWidget* owner);
    ~TfmPlanutskrift() override;

    // The other print windows, made after the dialog; OK works through them.
    void setPrintWindows(TfmHandelseval* selection, TfmqrPlanutskriftLista* list, TfmGrafut* chart);

    PrintChoice choice() const;
    PrintOutput output() const;

    void btnOKClick();
    void btnAvbrytClick();
    void mnStangClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    // Empties ScheduleM and fills it for the chosen range; false when that failed (reported).
    bool buildWorkTable(const PrintChoice& choice);

    platform::Services m_services;
    TfmHandelseval* m_selection = nullptr;
    TfmqrPlanutskriftLista* m_list = nullptr;
    TfmGrafut* m_chart = nullptr;

    QMenuBar* m_menuBar = nullptr;
    QAction* mnStang = nullptr;
    QGroupBox* rgOmfangsval = nullptr;
    QButtonGroup* m_range = nullptr;
    QGroupBox* rgSatt = nullptr;
    QButtonGroup* m_output = nullptr;
    QLabel* lbFrom = nullptr;
    dbwidgets::DateField* dtpFrom = nullptr;
    QLabel* lbTom = nullptr;
    dbwidgets::DateField* dtpTom = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAvbryt = nullptr;
};

} // namespace korvex::planprint
