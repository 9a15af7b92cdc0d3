#include "dbwidgets/dbedit.h"

#include "platform/dialogs.h"
#include "store/table.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>

namespace korvex::dbwidgets {

using store::DbError;
using store::FieldType;
using store::Table;

DbEdit::DbEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, &DbEdit::onTextEdited);
}

void DbEdit::setDataSource(Table* table, const QString& field) {
    if (m_table)
        disconnect(m_table, nullptr, this, nullptr);
    m_table = table;
    m_field = field;
    if (m_table) {
        connect(m_table, &Table::currentChanged, this, &DbEdit::reload);
        connect(m_table, &Table::rowsChanged, this, &DbEdit::reload);
        connect(m_table, &Table::stateChanged, this, &DbEdit::reload);
        connect(m_table, &Table::fieldChanged, this, &DbEdit::onFieldChanged);
        connect(m_table, &QObject::destroyed, this, [this] { setText({}); });
    }
    reload();
}

// A text field takes no more than its size; the definitions are known once the table is open.
void DbEdit::fitToField() {
    if (!m_table || fieldType() != int(FieldType::Text))
        return;
    const int i = m_table->defs().fieldIndex(m_field);
    const int size = m_table->defs().fields[i].size;
    if (size > 0 && maxLength() != size)
        setMaxLength(size);
}

int DbEdit::fieldType() const {
    if (!m_table)
        return -1;
    const int i = m_table->defs().fieldIndex(m_field);
    return i < 0 ? -1 : int(m_table->defs().fields[i].type);
}

QString DbEdit::dateFormat() {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString DbEdit::dateToText(const QDate& date) {
    return date.isValid() ? QLocale().toString(date, dateFormat()) : QString();
}

QDate DbEdit::textToDate(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QDate d = QLocale().toDate(t, dateFormat());
    if (!d.isValid())
        d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid()) // the ISO order with the leading zeros left out: 2027-3-5
        d = QDate::fromString(t, QStringLiteral("yyyy-M-d"));
    return d;
}

void DbEdit::reload() {
    if (m_writing)
        return;
    fitToField();
    QString shown;
    if (m_table && m_table->isOpen()) {
        try {
            if (m_table->state() != Table::State::Inactive &&
                (m_table->state() == Table::State::Insert || m_table->recordCount() > 0)) {
                if (fieldType() == int(FieldType::Date))
                    shown = dateToText(m_table->date(m_field));
                else
                    shown = m_table->text(m_field);
            }
        } catch (const DbError&) {
            shown.clear();
        }
    }
    m_refused = false;
    m_haveOriginal = false;
    if (text() != shown)
        setText(shown);
}

void DbEdit::enterText(const QString& typed) {
    setText(typed);
    onTextEdited(text()); // what the edit holds: a text longer than the field is cut to it
}

void DbEdit::onFieldChanged(const QString& field) {
    if (field.compare(m_field, Qt::CaseInsensitive) == 0)
        reload();
}

bool DbEdit::ensureEditing() {
    if (!m_table)
        return false;
    // Entering edit mode must not re-read the field over what the user is typing.
    const bool wasWriting = m_writing;
    m_writing = true;
    bool editing = false;
    try {
        if (m_table->state() == Table::State::Browse)
            m_table->edit();
        editing = m_table->isEditing();
    } catch (const DbError& e) {
        m_writing = wasWriting;
        showError(e.message());
        // The row could not take the typing: the edit shows what is stored again, so it never
        // shows a change that no Save would store.
        if (!m_writing)
            reload();
        return false;
    }
    m_writing = wasWriting;
    return editing;
}

void DbEdit::onTextEdited(const QString& typed) {
    if (!m_table || !m_table->isOpen())
        return;
    const int type = fieldType();
    QVariant value;
    const QString t = typed.trimmed();
    if (!m_haveOriginal) {
        try {
            m_original = m_table->value(m_field);
            m_haveOriginal = true;
        } catch (const DbError&) {
            m_haveOriginal = false;
        }
    }
    if (type == int(FieldType::Date) && !t.isEmpty()) {
        const QDate d = textToDate(t);
        if (!d.isValid()) {
            refuse();
            return;
        }
        value = d;
    } else if (type == int(FieldType::Integer) && !t.isEmpty()) {
        bool ok = false;
        const int n = t.toInt(&ok);
        if (!ok) {
            refuse();
            return;
        }
        value = n;
    } else if (type == int(FieldType::Integer) || type == int(FieldType::Date)) {
        value = QVariant(); // an empty edit empties the field
    } else {
        value = typed;
    }
    m_refused = false;
    if (!ensureEditing())
        return;
    m_writing = true;
    try {
        m_table->setValue(m_field, value);
    } catch (const DbError& e) {
        m_writing = false;
        m_refused = true;
        showError(e.message());
        return;
    }
    m_writing = false;
}

// Text that does not convert: the row gets back what it held before the typing began, so a
// number or date typed on the way ("1", "12" before "12a") does not stay behind.
void DbEdit::refuse() {
    m_refused = true;
    if (!m_haveOriginal || !m_table)
        return;
    try {
        if (m_table->value(m_field) == m_original)
            return;
        if (!ensureEditing())
            return;
        m_writing = true;
        m_table->setValue(m_field, m_original);
    } catch (const DbError&) {
    }
    m_writing = false;
}

bool DbEdit::commit() {
    if (!m_refused)
        return true;
    const QString t = text().trimmed();
    const QString message = fieldType() == int(FieldType::Date)
                                ? tr("'%1' is not a valid date.").arg(t)
                                : tr("'%1' is not a valid integer value.").arg(t);
    showError(message);
    setFocus(Qt::OtherFocusReason);
    selectAll();
    return false;
}

void DbEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_table &&
        m_table->isOpen()) {
        takeBack();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// The field's typing first, then the whole row's unstored changes.
void DbEdit::takeBack() {
    const bool editing = m_table->isEditing();
    try {
        if (m_haveOriginal && (m_refused || m_table->value(m_field) != m_original)) {
            if (m_table->value(m_field) != m_original) {
                m_writing = true;
                m_table->setValue(m_field, m_original);
                m_writing = false;
            }
            reload();
            return;
        }
        if (editing)
            m_table->cancel();
    } catch (const DbError& e) {
        m_writing = false;
        showError(e.message());
    }
    reload();
}

void DbEdit::showError(const QString& message) {
    if (m_complaining)
        return;
    m_complaining = true;
    emit refused(message);
    if (m_dialogs)
        m_dialogs->error(message);
    m_complaining = false;
}

void DbEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A popup or the message box itself taking the focus is no reason to complain.
    if (m_refused && !m_complaining && event->reason() != Qt::PopupFocusReason &&
        event->reason() != Qt::ActiveWindowFocusReason)
        commit();
}

} // namespace korvex::dbwidgets
