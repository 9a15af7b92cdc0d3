#pragma once

#include "inspections/records.h"
#include "platform/services.h"
#include "report/reportdefs.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace korvex::dbwidgets {
class DateField;
}

namespace korvex::inspections {

// The record of one occurrence: its items with a Result and a Note each, the inspector, the
// Done date and the remarks. In the Result column O, D and N set OK, Defect and N/A, Space
// clears and a click cycles; elsewhere keys type as usual. A finished record, or one another
// user holds, is read only. Closing keeps what was typed as a draft.
class RecordWindow : public QDialog {
    Q_OBJECT
public:
    enum Column { ItemColumn, ObjectColumn, CheckColumn, ResultColumn, NoteColumn };
    using Printer = std::function<void(const InspectionRecord&, QWidget&)>;

    RecordWindow(const platform::Services& services, InspectionBook& book, InspectionRecord rec,
                 bool readOnly, QString settingsPath, QWidget* parent = nullptr);

    void setPrinter(Printer printer) { m_printer = std::move(printer); }
    const InspectionRecord& record() const { return m_rec; }
    bool isReadOnly() const { return m_readOnly; }

    void saveDraftClick();
    void discardDraftClick();
    void finishClick();
    void printClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void build();
    void fill();
    void setResult(int row, const QString& result);
    void setReadOnly(bool readOnly);
    // Takes the typing of the open cell and the fields into the record; false when the Done
    // date is not a whole date (the field then said so).
    bool takeTyping();
    bool store(); // the draft; false after telling why it could not be stored
    bool leave(); // what every way out does: true when the window may close

    const platform::Services& m_services;
    InspectionBook& m_book;
    InspectionRecord m_rec;
    bool m_readOnly;
    QString m_settingsPath;
    bool m_modified = false;
    bool m_filling = false;
    bool m_leaving = false;
    Printer m_printer;

    QLabel* m_heading = nullptr;
    QLineEdit* m_inspector = nullptr;
    dbwidgets::DateField* m_done = nullptr;
    QTableWidget* m_items = nullptr;
    QPlainTextEdit* m_remarks = nullptr;
    QPushButton* m_saveDraft = nullptr;
    QPushButton* m_discard = nullptr;
    QPushButton* m_finish = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_close = nullptr;
};

// The date as the grids show it, as the reports print it.
using report::shortDate;
// A button of the inspection windows: not pressed by Enter elsewhere in the window (Enter in
// a grid is the grid's), only by Enter or Space on the button itself.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption);

} // namespace korvex::inspections
