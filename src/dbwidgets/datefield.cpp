#include "dbwidgets/datefield.h"

#include "dbwidgets/dbedit.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace korvex::dbwidgets {

DateField::DateField(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(DbEdit::dateFormat());
    // The date is taken when the typing is done, never from a part of it.
    setKeyboardTracking(false);
    // The field's own cursor handling jumps between the parts of its display format, which
    // scatters a date typed in another form; typing goes in as typed instead.
    disconnect(lineEdit(), &QLineEdit::cursorPositionChanged, this, nullptr);
}

QDate DateField::dateOf(const QString& text) const {
    const QDate d = DbEdit::textToDate(text);
    if (!d.isValid() || d < minimumDate() || d > maximumDate())
        return {};
    return d;
}

QValidator::State DateField::validate(QString& input, int&) const {
    // Anything may stand in the field while it is typed; only a whole date is taken.
    return dateOf(input).isValid() ? QValidator::Acceptable : QValidator::Intermediate;
}

QDateTime DateField::dateTimeFromText(const QString& text) const {
    const QDate d = dateOf(text);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : dateTime();
}

bool DateField::commit() {
    const QString typed = lineEdit()->text();
    const QDate d = dateOf(typed);
    if (d.isValid()) {
        setDate(d); // shown again in the display format
        return true;
    }
    if (!m_complaining) {
        m_complaining = true;
        const QString message = tr("'%1' is not a valid date.").arg(typed.trimmed());
        emit refused(message);
        if (m_dialogs)
            m_dialogs->error(message);
        m_complaining = false;
    }
    setFocus(Qt::OtherFocusReason);
    lineEdit()->setText(typed);
    return false;
}

// Up and Down step the day, month or year under the cursor, counted by the groups of digits
// in the display format.
void DateField::stepBy(int steps) {
    const QString text = lineEdit()->text();
    const int cursor = lineEdit()->cursorPosition();
    int group = 0;
    for (int i = 0; i < cursor && i < text.size(); ++i)
        if (i > 0 && text[i].isDigit() && !text[i - 1].isDigit())
            ++group;
    QString order; // the format's parts in order: 'y', 'M', 'd'
    for (const QChar c : displayFormat())
        if ((c == QLatin1Char('y') || c == QLatin1Char('M') || c == QLatin1Char('d')) &&
            !order.contains(c))
            order += c;
    const QChar part = group < order.size() ? order[group] : QLatin1Char('d');
    const QDate from = date();
    const QDate to = part == QLatin1Char('y')   ? from.addYears(steps)
                     : part == QLatin1Char('M') ? from.addMonths(steps)
                                                : from.addDays(steps);
    if (to < minimumDate() || to > maximumDate())
        return;
    setDate(to);
    lineEdit()->setCursorPosition(qMin(cursor, lineEdit()->text().size()));
}

void DateField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        if (!commit()) {
            event->accept();
            return;
        }
        QDateEdit::keyPressEvent(event);
        return;
    default:
        // Past the field's own handling of its parts: a key goes into the text as typed.
        QAbstractSpinBox::keyPressEvent(event);
        return;
    }
}

bool DateField::focusNextPrevChild(bool next) {
    if (!commit())
        return true;
    return QWidget::focusNextPrevChild(next);
}

void DateField::focusOutEvent(QFocusEvent* event) {
    if (dateOf(lineEdit()->text()).isValid()) {
        commit();
        QDateEdit::focusOutEvent(event);
        return;
    }
    // What was typed stays to be corrected; the date stays the last one taken.
    QCoreApplication::sendEvent(lineEdit(), event);
    QWidget::focusOutEvent(event);
}

} // namespace korvex::dbwidgets
