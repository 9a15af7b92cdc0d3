#pragma once

#include "platform/appvalues.h"
#include "platform/services.h"

#include <QWidget>

class QAction;
class QLabel;
class QMenuBar;

namespace korvex::store {
class Table;
}
namespace korvex::dbwidgets {
class DataSource;
class DbGrid;
} // namespace korvex::dbwidgets

namespace korvex::checklists {

class SourceList;

// The source list window: one source list in a grid, whose items a double click copies into
// the editor's open list. Made hidden by the editor, which owns it; it stays in the lower half
// of the screen, below the editor, and is usable while the editor is. Each time it becomes the
// active window without a source list it asks for one. Exit closes the source list and hides
// the window; the close box only hides it.
class TfmExempellista : public QWidget {
    Q_OBJECT
public:
    TfmExempellista(const platform::Services& services, const platform::AppValues& values,
                    QWidget* owner);
    ~TfmExempellista() override;

    static constexpr int HelpContext = 9;

    // "Open source": copies go into list from now on; shows the window without blocking.
    void showFor(store::Table* list);

    store::Table& source() const { return *dbExlista; }
    SourceList& logic() const { return *m_source; }

    void FormActivate();
    void FormPaint();
    void gdExempelDblClick();
    void mnAterClick();
    void Hjlp1Click();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void activateLater();
    void placeLater();

    platform::Services m_services;
    const platform::AppValues m_values;
    store::Table* dbExlista = nullptr;
    dbwidgets::DataSource* dsExlista = nullptr;
    SourceList* m_source = nullptr;

    QMenuBar* MainMenu1 = nullptr;
    QAction* mnAter = nullptr;
    QAction* Hjlp1 = nullptr;
    QLabel* Panel1 = nullptr;
    dbwidgets::DbGrid* gdExempel = nullptr;

    bool m_asking = false;               // the source list dialog is up
    bool m_dialogTookActivation = false; // so the coming back from it is no new activation
    bool m_activatePending = false;
    bool m_placePending = false;
};

} // namespace korvex::checklists
