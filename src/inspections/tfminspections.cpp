/*
 * Lists the inspection occurrences in a dialog and opens from there a record, the history of an
 * event or the open defects. TfmInspections owns the one InspectionBook, and the record and open
 * defects windows work on it by reference. They run modally inside its click handlers, so the book
 * outlives them. Each window keeps the list it read beside its grid, and a row number is the index
 * into that list, so both have to change together. Reads go from the book through reload into
 * fillGrid, and the list is read again after a window that may have changed something closes.
 */
#include "inspections/tfminspections.h"

#include "dbwidgets/datefield.h"
#include "inspections/recordfields.h"
#include "inspections/recordhold.h"
#include "inspections/recordreports.h"
#include "inspections/usersettings.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/helptopic.h"
#include "report/tqrstandardpreview.h"
#include "scheduling/schedulefields.h"
#include "store/errors.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace korvex::inspections {

namespace {

// Sorting stays off, as it is by default in a QTableWidget: the windows use the current row as an
// index into their own list, and a sorted grid would point at the wrong entry. With the edit
// triggers off, a double click or Enter does not open a cell but can activate the line.
QTableWidget* makeGrid(QWidget* parent, const char* name, const QStringList& headers) {
    auto* grid = new QTableWidget(0, int(headers.size()), parent);
    grid->setObjectName(QLatin1String(name));
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

// Fills a read-only grid, keeping the current line where there is one.
void fillGrid(QTableWidget* grid, const QList<QStringList>& rows) {
    // Read before the row count changes, since shrinking the grid can move the current cell.
    const int current = grid->currentRow();
    grid->setRowCount(int(rows.size()));
    // The grid takes ownership of each new item and deletes the one it replaces.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    grid->resizeColumnsToContents();
    // The old row number is clamped to the new list: row 7 of a list now 5 long becomes row 4, and
    // -1 (no current line) becomes row 0. An empty list must skip this, because its upper bound of
    // -1 would lie below the lower one, which std::clamp does not allow.
    if (!rows.isEmpty())
        grid->setCurrentCell(std::clamp(current, 0, int(rows.size()) - 1), 0);
}

// The row has no parent yet; it gets one when the caller adds it to the window's layout. The
// stretch keeps the right button at the far edge.
QHBoxLayout* buttonRow(const QList<QPushButton*>& left, QPushButton* right) {
    auto* row = new QHBoxLayout;
    for (QPushButton* b : left)
        row->addWidget(b);
    row->addStretch();
    row->addWidget(right);
    return row;
}

} // namespace

// Builds the widgets first, then the default printers, and opens the book last, as the first
// reload needs the combo box and the grid. A failure to open does not throw: the window exists
// without a book, and isReady() tells the caller.
TfmInspections::TfmInspections(const platform::Services& services,
                               const platform::AppValues& values, QString settingsPath,
                               QWidget* parent)
    : QDialog(parent), m_services(services), m_values(values),
      m_settingsPath(std::move(settingsPath)) {
    setObjectName(QStringLiteral("TfmInspections"));
    setWindowTitle(QStringLiteral("Inspections"));
    platform::setHelpTopic(this, m_services.help, InspectionsTopic);
    m_choice = new QComboBox(this);
    m_choice->setObjectName(QStringLiteral("cbChoice"));
    // reload casts the index of the chosen entry to Choice, so the order here has to follow the
    // values of Choice.
    m_choice->addItems({QStringLiteral("Due"), QStringLiteral("All"), QStringLiteral("Finished")});
    m_grid = makeGrid(this, "grOccurrences",
                      {QStringLiteral("Event"), QStringLiteral("Start"), QStringLiteral("End"),
                       QStringLiteral("State"), QStringLiteral("Record")});
    QPushButton* record = makeButton(this, "btRecord", QStringLiteral("Record"));
    QPushButton* history = makeButton(this, "btHistory", QStringLiteral("History"));
    QPushButton* defects = makeButton(this, "btOpenDefects", QStringLiteral("Open defects"));
    QPushButton* close = makeButton(this, "btClose", QStringLiteral("Close"));
    connect(record, &QPushButton::clicked, this, &TfmInspections::recordClick);
    connect(history, &QPushButton::clicked, this, &TfmInspections::historyClick);
    connect(defects, &QPushButton::clicked, this, &TfmInspections::openDefectsClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QTableWidget::activated, this, &TfmInspections::recordClick);
    // Connected after the entries were added, because adding the first one changes the current
    // index and would call reload too early.
    connect(m_choice, &QComboBox::currentIndexChanged, this, &TfmInspections::reload);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Show"), this));
    top->addWidget(m_choice);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttonRow({record, history, defects}, close));
    resize(720, 520);

    // The book is looked up when something is printed, not here, where it does not exist yet. The
    // lambda uses it unchecked; that holds because a record window is opened only when there is a
    // book.
    m_printers.record = [this](const InspectionRecord& rec, QWidget& owner) {
        preview(recordReport(rec, m_book->occurrenceEnd(rec), logo(), header()), owner);
    };
    m_printers.openDefects = [this](const QList<OpenDefect>& list, QWidget& owner) {
        preview(openDefectsReport(list, logo(), header()), owner);
    };
    // Healing comes before the first reload, so the list already shows what it changed. If healing
    // throws, the book is open by then; it is dropped all the same, and a null m_book makes reload
    // and the three click handlers return at once.
    try {
        m_book = std::make_unique<InspectionBook>(m_values.folders.databases, m_services.clock);
        m_book->healFinished();
    } catch (const store::DbError& e) {
        m_book.reset();
        m_services.dialogs.error(e.message());
        return;
    }
    reload();
}

TfmInspections::~TfmInspections() = default;

// Put together anew for each print, so the date is the day of printing even when the window stays
// open past midnight.
report::HeaderInputs TfmInspections::header() const {
    return {m_values.company.name, m_values.folders.databases, m_services.clock.today()};
}

QImage TfmInspections::logo() const {
    // A record is proof: it prints without the logo rather than not at all.
    QString ignored;
    return report::readLogo(m_values.folders.databases, &ignored);
}

// Failure arrives in two ways, as a returned text or as a DbError, and both end in a message, so
// the window that asked for the print carries on. That window is passed as owner, because the
// print may come from one opened above this one.
void TfmInspections::preview(const report::Report& report, QWidget& owner) {
    try {
        const QString failed =
            report::previewReport(report, {}, &m_services.dialogs, m_services.screen, &owner);
        if (!failed.isEmpty())
            m_services.dialogs.error(failed);
    } catch (const store::DbError& e) {
        m_services.dialogs.error(e.message());
    }
}

// When the read throws, m_lines has not been assigned and the grid has not been touched, so the
// old lines stay and still match each other.
void TfmInspections::reload() {
    if (!m_book)
        return;
    try {
        m_lines = m_book->occurrences(Choice(m_choice->currentIndex()));
    } catch (const store::DbError& e) {
        m_services.dialogs.error(e.message());
        return;
    }
    QList<QStringList> rows;
    for (const OccurrenceLine& l : m_lines)
        rows.append({l.event, shortDate(l.start), shortDate(l.end),
                     scheduling::barStateName(l.state), l.recordState});
    fillGrid(m_grid, rows);
}

// Null when no line is current (row -1). The pointer leads into m_lines and is good only until the
// next reload replaces that list.
const OccurrenceLine* TfmInspections::currentLine() const {
    const int row = m_grid->currentRow();
    return row >= 0 && row < m_lines.size() ? &m_lines[row] : nullptr;
}

// Returns only when the window has closed. The window works on its own copy of rec, so the
// caller's record does not show what was typed; callers that need the outcome read it from the
// book again.
void TfmInspections::openRecord(const InspectionRecord& rec, bool readOnly, QWidget* owner) {
    RecordWindow window(m_services, *m_book, rec, readOnly, m_settingsPath, owner);
    platform::setHelpTopic(&window, m_services.help, RecordTopic);
    window.setPrinter(m_printers.record);
    window.exec();
}

// Four cases: held with a record opens it for editing; held without one begins a new record; not
// held with a record opens it read only; not held without one ends after the message, since
// nothing is there to show.
void TfmInspections::recordClick() {
    const OccurrenceLine* line = currentLine();
    if (!m_book || !line)
        return;
    // Only the number is kept, as line would dangle once reload replaces m_lines.
    const qint64 occurrence = line->occurrence;
    // A local of the whole method, so it lives until the record window has closed and the list is
    // read again. The hold is taken before the record is read; the other way round, another holder
    // could change the record between the two steps.
    RecordHold hold;
    const RecordHold::Outcome held =
        hold.take(m_values.folders.databases, occurrence, holderName(m_settingsPath));
    std::optional<InspectionRecord> rec;
    try {
        rec = m_book->recordOf(occurrence);
        bool readOnly = false;
        if (held != RecordHold::Outcome::Held) {
            // Held elsewhere names the holder; any other failure shows the hold's own error text.
            // Either way an existing record can still be looked at.
            m_services.dialogs.information(held == RecordHold::Outcome::HeldElsewhere
                                               ? heldByMessage(hold.holder())
                                               : hold.error());
            if (!rec)
                return;
            readOnly = true;
        } else if (!rec) {
            QString error;
            rec = m_book->begin(occurrence, m_values.folders.standardLists, &error);
            if (!rec) {
                m_services.dialogs.error(error);
                // This return bypasses the reload at the end, so the list is refreshed here.
                reload();
                return;
            }
            // Only a record just begun gets the remembered name; an existing one keeps the
            // inspector it was stored with.
            rec->inspector = rememberedInspector(m_settingsPath);
        }
        openRecord(*rec, readOnly, this);
    } catch (const store::DbError& e) {
        m_services.dialogs.error(e.message());
    }
    // Reached after a DbError too, as the book may have changed before the error came.
    reload();
}

void TfmInspections::historyClick() {
    const OccurrenceLine* line = currentLine();
    if (!m_book || !line)
        return;
    const QString event = line->event;
    try {
        // The callback gets a record number and reads that record afresh; if it is no longer
        // there, nothing opens. The owner is asked for at the click, when the history window is
        // the active modal one, because history is still being constructed where the callback is
        // written.
        TfmInspectionHistory history(
            m_book->history(event), event,
            [this](int number) {
                if (const auto rec = m_book->record(number))
                    openRecord(*rec, true, QApplication::activeModalWidget());
            },
            this);
        history.exec();
    } catch (const store::DbError& e) {
        m_services.dialogs.error(e.message());
    }
}

void TfmInspections::openDefectsClick() {
    if (!m_book)
        return;
    // The window gets a copy of the printers, so a later setPrinters does not reach it.
    TfmOpenDefects defects(m_services, *m_book, m_settingsPath, m_printers, this);
    platform::setHelpTopic(&defects, m_services.help, InspectionsTopic);
    defects.exec();
    reload();
}

// The lines are fixed when the window is made; there is no reload. fillGrid makes the first line
// current, so Open works at once unless the list is empty.
TfmInspectionHistory::TfmInspectionHistory(QList<HistoryLine> lines, const QString& event,
                                           std::function<void(int)> open, QWidget* parent)
    : QDialog(parent), m_lines(std::move(lines)) {
    setObjectName(QStringLiteral("TfmInspectionHistory"));
    setWindowTitle(QStringLiteral("History: %1").arg(event));
    m_grid = makeGrid(this, "grHistory",
                      {QStringLiteral("Done"), QStringLiteral("Inspector"), QStringLiteral("State"),
                       QStringLiteral("OK"), QStringLiteral("Defect"), QStringLiteral("N/A"),
                       QStringLiteral("Open")});
    QList<QStringList> rows;
    for (const HistoryLine& l : m_lines)
        rows.append({shortDate(l.done), l.inspector, l.state, QString::number(l.ok),
                     QString::number(l.defects), QString::number(l.notApplicable),
                     QString::number(l.open)});
    fillGrid(m_grid, rows);
    QPushButton* openButton = makeButton(this, "btOpen", QStringLiteral("Open"));
    QPushButton* close = makeButton(this, "btClose", QStringLiteral("Close"));
    // Captures open by copy, since the parameter is gone when the constructor returns but the
    // connections live on.
    auto openCurrent = [this, open] {
        const int row = m_grid->currentRow();
        if (row >= 0 && row < m_lines.size())
            open(m_lines[row].record);
    };
    connect(openButton, &QPushButton::clicked, this, openCurrent);
    connect(m_grid, &QTableWidget::activated, this, openCurrent);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttonRow({openButton}, close));
    resize(640, 400);
}

// Keeps the book by reference, so the caller's book must outlive the window. The reload comes last
// because it fills the grid made here.
TfmOpenDefects::TfmOpenDefects(const platform::Services& services, InspectionBook& book,
                               QString settingsPath, Printers printers, QWidget* parent)
    : QDialog(parent), m_services(services), m_book(book), m_settingsPath(std::move(settingsPath)),
      m_printers(std::move(printers)) {
    setObjectName(QStringLiteral("TfmOpenDefects"));
    setWindowTitle(QStringLiteral("Open defects"));
    m_grid =
        makeGrid(this, "grDefects",
                 {QStringLiteral("Event"), QStringLiteral("Done"), QStringLiteral("Object"),
                  QStringLiteral("Check"), QStringLiteral("Note"), QStringLiteral("Days open")});
    QPushButton* closeDefect = makeButton(this, "btCloseDefect", QStringLiteral("Close defect"));
    QPushButton* print = makeButton(this, "btPrint", QStringLiteral("Print"));
    QPushButton* close = makeButton(this, "btClose", QStringLiteral("Close"));
    connect(closeDefect, &QPushButton::clicked, this, &TfmOpenDefects::closeDefectClick);
    connect(print, &QPushButton::clicked, this, [this] {
        // Prints the list as shown, without asking the book again; with no printer plugged in the
        // button does nothing.
        if (m_printers.openDefects)
            m_printers.openDefects(m_defects, *this);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttonRow({closeDefect, print}, close));
    resize(800, 440);
    reload();
}

void TfmOpenDefects::reload() {
    try {
        m_defects = m_book.openDefects();
    } catch (const store::DbError& e) {
        m_services.dialogs.error(e.message());
        return;
    }
    QList<QStringList> rows;
    for (const OpenDefect& d : m_defects)
        rows.append(
            {d.event, shortDate(d.done), d.object, d.check, d.note, QString::number(d.daysOpen)});
    fillGrid(m_grid, rows);
}

// Asks for the details, stores them and reads the list again whatever came of it. With 4 defects
// and the last (row 3) closed, 3 remain and the clamp in fillGrid makes row 2 current.
void TfmOpenDefects::closeDefectClick() {
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_defects.size())
        return;
    // Copied, so that the record and key used below do not depend on m_defects staying as it is
    // while the question is open.
    const OpenDefect defect = m_defects[row];
    // The remembered inspector is only a proposal; another name typed there is not remembered for
    // next time.
    TfmCloseDefect ask(m_services, rememberedInspector(m_settingsPath), this);
    if (ask.exec() != QDialog::Accepted)
        return;
    try {
        // The defect may have been closed or removed by someone else since the list was read, so
        // the book reports what it found, and only the two unexpected outcomes get a message.
        switch (m_book.closeDefect(defect.record, defect.key, ask.closed(), ask.note(), ask.by())) {
        case InspectionBook::CloseOutcome::Closed:
            break;
        case InspectionBook::CloseOutcome::AlreadyClosed:
            m_services.dialogs.information(
                QStringLiteral("This defect was closed already by another user."));
            break;
        case InspectionBook::CloseOutcome::Gone:
            m_services.dialogs.information(
                QStringLiteral("This defect was removed by another user."));
            break;
        }
    } catch (const store::DbError& e) {
        m_services.dialogs.error(e.message());
    }
    reload();
}

TfmCloseDefect::TfmCloseDefect(const platform::Services& services, const QString& by,
                               QWidget* parent)
    : QDialog(parent), m_services(services) {
    setObjectName(QStringLiteral("TfmCloseDefect"));
    setWindowTitle(QStringLiteral("Close defect"));
    m_date = new dbwidgets::DateField(this);
    m_date->setObjectName(QStringLiteral("edClosed"));
    m_date->setDialogs(&m_services.dialogs);
    m_date->setDate(m_services.clock.today());
    m_note = new QLineEdit(this);
    m_note->setObjectName(QStringLiteral("edNote"));
    m_by = new QLineEdit(by, this);
    m_by->setObjectName(QStringLiteral("edBy"));
    // Also cuts the name passed in: one of 60 characters is shown with its first 50.
    m_by->setMaxLength(50);
    QPushButton* ok = makeButton(this, "btOK", QStringLiteral("OK"));
    QPushButton* cancel = makeButton(this, "btCancel", QStringLiteral("Cancel"));
    // Runs the accept below, which can refuse and leave the window open.
    connect(ok, &QPushButton::clicked, this, &TfmCloseDefect::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Put right on"), m_date);
    form->addRow(QStringLiteral("Note"), m_note);
    form->addRow(QStringLiteral("By"), m_by);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ok}, cancel));
}

// To be read after exec() returned Accepted, when accept has committed what was typed in the
// field.
QDate TfmCloseDefect::closed() const {
    return m_date->date();
}
QString TfmCloseDefect::note() const {
    return m_note->text();
}
// Trimmed, so a name of blanks only counts as empty in accept. The note is returned as typed.
QString TfmCloseDefect::by() const {
    return m_by->text().trimmed();
}

// The date is committed first and the name checked second; each failure returns before
// QDialog::accept, which alone ends exec() with Accepted. So closeDefectClick never gets an empty
// name.
void TfmCloseDefect::accept() {
    if (!m_date->commit())
        return;
    if (by().isEmpty()) {
        m_services.dialogs.error(QStringLiteral("Type who put the defect right."));
        m_by->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace korvex::inspections
