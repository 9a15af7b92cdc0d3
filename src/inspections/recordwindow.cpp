/*
 * Shows one inspection record in a dialog, lets it be filled in and hands it to the book to store,
 * finish or discard. m_rec is the record being edited: results and notes go into it as they are
 * set, the other fields only when takeTyping runs, so that call comes before storing, finishing
 * and printing. m_filling marks changes the program makes itself, so that they do not set
 * m_modified, and m_modified decides whether leaving stores a draft. A finished record is shown
 * read-only.
 */
#include "inspections/recordwindow.h"

#include "dbwidgets/datefield.h"
#include "inspections/recordfields.h"
#include "inspections/usersettings.h"
#include "platform/dialogs.h"
#include "store/errors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace korvex::inspections {

// In a dialog, buttons are auto-default unless told otherwise, and Enter in an edit field would
// then press one.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// fill needs the widgets that build makes, so the order is fixed. A finished record is read-only
// even when the caller did not ask for it. The book is kept by reference and must outlive the
// window.
RecordWindow::RecordWindow(const platform::Services& services, InspectionBook& book,
                           InspectionRecord rec, bool readOnly, QString settingsPath,
                           QWidget* parent)
    : QDialog(parent), m_services(services), m_book(book), m_rec(std::move(rec)),
      m_readOnly(readOnly), m_settingsPath(std::move(settingsPath)) {
    setObjectName(QStringLiteral("TfmInspectionRecord"));
    setWindowTitle(QStringLiteral("Inspection record"));
    build();
    fill();
    setReadOnly(m_readOnly || m_rec.finished());
}

void RecordWindow::build() {
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("lbHeading"));
    m_inspector = new QLineEdit(this);
    m_inspector->setObjectName(QStringLiteral("edInspector"));
    m_inspector->setMaxLength(50);
    m_done = new dbwidgets::DateField(this);
    m_done->setObjectName(QStringLiteral("edDone"));
    m_done->setDialogs(&m_services.dialogs);
    m_items = new QTableWidget(0, 5, this);
    m_items->setObjectName(QStringLiteral("grItems"));
    m_items->setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("Object"),
                                        QStringLiteral("Check"), QStringLiteral("Result"),
                                        QStringLiteral("Note")});
    m_items->verticalHeader()->hide();
    m_items->horizontalHeader()->setStretchLastSection(true);
    m_items->setSelectionMode(QAbstractItemView::SingleSelection);
    m_items->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                             QAbstractItemView::EditKeyPressed);
    m_items->setWordWrap(true);
    m_items->installEventFilter(this);
    m_remarks = new QPlainTextEdit(this);
    m_remarks->setObjectName(QStringLiteral("edRemarks"));
    m_remarks->setTabChangesFocus(true);
    m_remarks->setMaximumHeight(80);

    m_saveDraft = makeButton(this, "btSaveDraft", QStringLiteral("Save draft"));
    m_discard = makeButton(this, "btDiscardDraft", QStringLiteral("Discard draft"));
    m_finish = makeButton(this, "btFinish", QStringLiteral("Finish"));
    m_print = makeButton(this, "btPrint", QStringLiteral("Print"));
    m_close = makeButton(this, "btClose", QStringLiteral("Close"));
    connect(m_saveDraft, &QPushButton::clicked, this, &RecordWindow::saveDraftClick);
    connect(m_discard, &QPushButton::clicked, this, &RecordWindow::discardDraftClick);
    connect(m_finish, &QPushButton::clicked, this, &RecordWindow::finishClick);
    connect(m_print, &QPushButton::clicked, this, &RecordWindow::printClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Inspector"), m_inspector);
    form->addRow(QStringLiteral("Done"), m_done);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_saveDraft, m_discard, m_finish, m_print})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(form);
    layout->addWidget(m_items, 1);
    layout->addWidget(new QLabel(QStringLiteral("Remarks"), this));
    layout->addWidget(m_remarks);
    layout->addLayout(buttons);
    resize(800, 560);

    // A table row is the index of its finding in m_rec, so the rows must stay in the order fill
    // gave them; sorting the table would break this. Only Note is editable, and the other columns
    // are passed over.
    connect(m_items, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_filling || item->column() != NoteColumn)
            return;
        m_rec.findings[item->row()].note = item->text();
        m_modified = true;
    });
    connect(m_items, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == ResultColumn && !m_readOnly)
            setResult(row, nextResult(m_rec.findings[row].result));
    });
    // textEdited comes from typing only, not from setText, so this one needs no look at m_filling
    // as the two below do.
    connect(m_inspector, &QLineEdit::textEdited, this, [this] { m_modified = true; });
    connect(m_done, &QDateEdit::dateChanged, this, [this] {
        if (!m_filling)
            m_modified = true;
    });
    connect(m_remarks, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            m_modified = true;
    });
}

// Runs at the start and again after a successful store or finish, when the state in the heading
// may have changed. Fields and cells are set from m_rec, so typing must have been taken into it
// before.
void RecordWindow::fill() {
    m_filling = true;
    m_heading->setText(QStringLiteral("%1   Start %2   Checklist %3   %4")
                           .arg(m_rec.event, shortDate(m_rec.start), m_rec.checklist,
                                m_rec.state.isEmpty() ? QStringLiteral("New") : m_rec.state));
    m_inspector->setText(m_rec.inspector);
    m_done->setDate(m_rec.done);
    m_remarks->setPlainText(m_rec.remarks);
    m_items->setRowCount(int(m_rec.findings.size()));
    for (int row = 0; row < m_rec.findings.size(); ++row) {
        const Finding& f = m_rec.findings[row];
        const QStringList texts{QString::number(f.key), f.object, f.check, f.result, f.note};
        for (int column = 0; column < texts.size(); ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            if (column != NoteColumn)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_items->setItem(row, column, item);
        }
    }
    // Widths are first fitted to the contents and then capped: a Check column of 420 pixels
    // becomes 300, an Object column of 90 stays 90.
    m_items->resizeColumnsToContents();
    // Long checks wrap, so Result and Note stay in sight.
    for (const int column : {ObjectColumn, CheckColumn})
        m_items->setColumnWidth(
            column, std::min(m_items->columnWidth(column), column == CheckColumn ? 300 : 160));
    m_items->resizeRowsToContents();
    if (m_items->rowCount() > 0)
        m_items->setCurrentCell(0, ResultColumn);
    m_filling = false;
}

void RecordWindow::setResult(int row, const QString& result) {
    m_rec.findings[row].result = result;
    m_filling = true;
    m_items->item(row, ResultColumn)->setText(result);
    m_filling = false;
    m_modified = true;
}

// Clicks and keys in the Result column look at m_readOnly themselves. Print and Close stay
// enabled, and a record never stored has no draft to discard.
void RecordWindow::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    m_inspector->setReadOnly(readOnly);
    m_done->setReadOnly(readOnly);
    m_remarks->setReadOnly(readOnly);
    m_items->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                      : QAbstractItemView::AnyKeyPressed |
                                            QAbstractItemView::DoubleClicked |
                                            QAbstractItemView::EditKeyPressed);
    m_saveDraft->setEnabled(!readOnly);
    m_finish->setEnabled(!readOnly);
    m_discard->setEnabled(!readOnly && m_rec.record != 0);
}

bool RecordWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_items && event->type() == QEvent::KeyPress && !m_readOnly &&
        m_items->currentColumn() == ResultColumn && m_items->currentRow() >= 0) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift and the keypad still count as plain typing; with Ctrl, Alt or the like the key is
        // left to the table.
        if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
            return false;
        const QString text = key->text();
        // The test is for a value, not for text, so the empty string from Space still counts and
        // clears the result. Returning true keeps the key from the table; other keys go on to it.
        if (text.size() == 1)
            if (const std::optional<QString> result = resultForKey(text[0])) {
                setResult(m_items->currentRow(), *result);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

// Brings what is on screen into m_rec. False means the date field could not commit its text; m_rec
// then keeps its earlier inspector, date and remarks, and the caller must stop.
bool RecordWindow::takeTyping() {
    // A Note being typed counts as typed: commit the open cell editor.
    QWidget* focus = QApplication::focusWidget();
    // An open cell editor is a child of the viewport. commitData puts its text into the item, and
    // the itemChanged handler then carries it to m_rec. Both slots are protected, so they are
    // invoked by name.
    if (focus && m_items->viewport()->isAncestorOf(focus)) {
        QMetaObject::invokeMethod(m_items, "commitData", Q_ARG(QWidget*, focus));
        QMetaObject::invokeMethod(
            m_items, "closeEditor", Q_ARG(QWidget*, focus),
            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    if (m_readOnly)
        return true;
    if (!m_done->commit())
        return false;
    // A name of blanks only becomes empty here, and finishClick then refuses it.
    m_rec.inspector = m_inspector->text().trimmed();
    m_rec.done = m_done->date();
    m_rec.remarks = m_remarks->toPlainText();
    return true;
}

// Stores m_rec as it stands, so takeTyping comes first. On failure m_modified is left alone and
// the window keeps its contents. After success the record has a number, so Discard becomes
// possible. A draft may lack an inspector, and an empty name is not remembered.
bool RecordWindow::store() {
    try {
        m_book.saveDraft(m_rec);
    } catch (const store::DbError& e) {
        m_services.dialogs.error(e.message());
        return false;
    }
    if (!m_rec.inspector.isEmpty())
        rememberInspector(m_settingsPath, m_rec.inspector);
    m_modified = false;
    m_discard->setEnabled(true);
    fill();
    return true;
}

void RecordWindow::saveDraftClick() {
    if (!m_readOnly && takeTyping())
        store();
}

void RecordWindow::discardDraftClick() {
    if (m_readOnly || m_rec.record == 0)
        return;
    if (!m_services.dialogs.confirm(
            QStringLiteral("Discard this draft? What was recorded in it is removed.")))
        return;
    try {
        if (!m_book.discardDraft(m_rec)) {
            m_services.dialogs.information(
                QStringLiteral("This record is finished and cannot be discarded."));
            return;
        }
    } catch (const store::DbError& e) {
        m_services.dialogs.error(e.message());
        return;
    }
    // leave returns true at once when m_leaving is set, so the draft just removed is not stored
    // again on the way out.
    m_modified = false;
    m_leaving = true;
    accept();
}

void RecordWindow::finishClick() {
    if (m_readOnly || !takeTyping())
        return;
    if (m_rec.inspector.isEmpty()) {
        m_services.dialogs.error(QStringLiteral("Type the inspector's name first."));
        m_inspector->setFocus();
        return;
    }
    const int missing = m_rec.withoutResult();
    if (missing > 0 &&
        !m_services.dialogs.confirm(
            missing == 1 ? QStringLiteral("1 item has no result. Finish anyway?")
                         : QStringLiteral("%1 items have no result. Finish anyway?").arg(missing)))
        return;
    FinishOutcome outcome;
    try {
        outcome = m_book.finish(m_rec);
    } catch (const store::DbError& e) {
        m_services.dialogs.error(e.message());
        return;
    }
    rememberInspector(m_settingsPath, m_rec.inspector);
    m_modified = false;
    fill();
    // The record is finished whichever outcome came back, so the window turns read-only before the
    // messages, which concern only the occurrence.
    setReadOnly(true);
    if (outcome == FinishOutcome::AlreadySet)
        m_services.dialogs.information(
            QStringLiteral("The occurrence was marked finished already; its Finished date is "
                           "left as it was."));
    else if (outcome == FinishOutcome::OccurrenceGone)
        m_services.dialogs.information(
            QStringLiteral("The occurrence of this record was deleted by another user; the "
                           "record is kept."));
}

// Prints what is on screen, stored or not, since takeTyping has just put it into m_rec. Without a
// printer set, nothing is printed.
void RecordWindow::printClick() {
    if (!takeTyping() || !m_printer)
        return;
    m_printer(m_rec, *this);
}

// Leaving stores unsaved typing as a draft without asking; the question comes only when storing
// failed. takeTyping runs before m_modified is read, because committing an open note can set it. A
// refused date keeps the window open.
bool RecordWindow::leave() {
    if (m_leaving || m_readOnly)
        return true;
    if (!takeTyping())
        return false;
    if (!m_modified || store())
        return true;
    return m_services.dialogs.confirm(
        QStringLiteral("What was typed in this record could not be stored. Close without it?"));
}

void RecordWindow::closeEvent(QCloseEvent* event) {
    if (leave()) {
        m_leaving = true;
        event->accept();
    } else {
        event->ignore();
    }
}

// Esc reaches a dialog through reject, without a close event, so the same check stands here.
// m_leaving keeps a second call from storing or asking again.
void RecordWindow::reject() {
    if (leave()) {
        m_leaving = true;
        QDialog::reject();
    }
}

} // namespace korvex::inspections
