#pragma once

#include "inspections/records.h"
#include "inspections/recordwindow.h"
#include "platform/appvalues.h"
#include "platform/services.h"
#include "report/reportdefs.h"
#include "report/reportheader.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace korvex::dbwidgets {
class DateField;
}

namespace korvex::inspections {

// What the window prints through: the program plugs in the reports and their preview.
struct Printers {
    RecordWindow::Printer record;
    std::function<void(const QList<OpenDefect>&, QWidget&)> openDefects;
};

// The "Inspections" window: the occurrences chosen by Due, All or Finished, by start date, each
// line standing for its row of Schedule. Record opens the occurrence's record (begun from its
// checklist when it has none), History the records of its event, Open defects every defect not
// yet put right. Opening heals a finished record whose occurrence lacks its Finished date.
class TfmInspections : public QDialog {
    Q_OBJECT
public:
    TfmInspections(const platform::Services& services, const platform::AppValues& values,
                   QString settingsPath, QWidget* parent = nullptr);
    ~TfmInspections() override;

    // The prints go to the report preview; tests put something else in their place.
    void setPrinters(Printers printers) { m_printers = std::move(printers); }
    // Whether the tables could be opened; the window said why when not.
    bool isReady() const { return m_book != nullptr; }

    void reload();
    void recordClick();
    void historyClick();
    void openDefectsClick();

private:
    const OccurrenceLine* currentLine() const;
    void openRecord(const InspectionRecord& rec, bool readOnly, QWidget* owner);
    report::HeaderInputs header() const;
    QImage logo() const;
    void preview(const report::Report& report, QWidget& owner);

    const platform::Services& m_services;
    const platform::AppValues& m_values;
    QString m_settingsPath;
    std::unique_ptr<InspectionBook> m_book;
    Printers m_printers;
    QList<OccurrenceLine> m_lines;

    QComboBox* m_choice = nullptr;
    QTableWidget* m_grid = nullptr;
};

// The records of one event, newest first; Open (or Enter, or a double click) shows one read only.
class TfmInspectionHistory : public QDialog {
    Q_OBJECT
public:
    TfmInspectionHistory(QList<HistoryLine> lines, const QString& event,
                         std::function<void(int record)> open, QWidget* parent = nullptr);

private:
    QList<HistoryLine> m_lines;
    QTableWidget* m_grid = nullptr;
};

// Every defect not yet put right, oldest first; Close defect asks for the date, a note and the
// name, and stores them.
class TfmOpenDefects : public QDialog {
    Q_OBJECT
public:
    TfmOpenDefects(const platform::Services& services, InspectionBook& book, QString settingsPath,
                   Printers printers, QWidget* parent = nullptr);
    void reload();
    void closeDefectClick();

private:
    const platform::Services& m_services;
    InspectionBook& m_book;
    QString m_settingsPath;
    Printers m_printers;
    QList<OpenDefect> m_defects;
    QTableWidget* m_grid = nullptr;
};

// The question of Close defect: the day it was put right (today at first), a note and who.
class TfmCloseDefect : public QDialog {
    Q_OBJECT
public:
    TfmCloseDefect(const platform::Services& services, const QString& by,
                   QWidget* parent = nullptr);
    QDate closed() const;
    QString note() const;
    QString by() const;

    void accept() override;

private:
    const platform::Services& m_services;
    dbwidgets::DateField* m_date = nullptr;
    QLineEdit* m_note = nullptr;
    QLineEdit* m_by = nullptr;
};

// The help topics of the windows: the list (with History and Open defects) and the record.
inline constexpr int InspectionsTopic = 30;
inline constexpr int RecordTopic = 31;

} // namespace korvex::inspections
