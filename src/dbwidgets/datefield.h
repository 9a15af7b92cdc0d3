#pragma once

#include <QDateEdit>

namespace korvex::platform {
class Dialogs;
}

namespace korvex::dbwidgets {

// A date picker that takes a date typed whole, as people type it: in the short format it shows
// (with the whole year) or as yyyy-MM-dd. Typing goes into the field as typed; a whole date is
// taken when the field is left by Tab, Enter or a click elsewhere, or when commit() is asked.
// A partial or impossible date is never turned into another one: the typing stays, and Tab,
// Enter and commit() refuse it with a message naming it. The arrow keys step the part of the
// date under the cursor, and the calendar pop-up picks a date.
class DateField : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    // Where refusals are shown; without one they are only signalled.
    void setDialogs(platform::Dialogs* dialogs) { m_dialogs = dialogs; }

    // True when the field shows a whole date, which date() then returns. Otherwise false,
    // after the refusal message, with the typing kept and the focus back in the field.
    bool commit();

    // The date a text stands for: the field's display format or yyyy-M-d, within the
    // field's range; an invalid QDate otherwise.
    QDate dateOf(const QString& text) const;

signals:
    void refused(const QString& message);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    void fixup(QString&) const override {} // typing is never replaced by a guess
    void stepBy(int steps) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    platform::Dialogs* m_dialogs = nullptr;
    bool m_complaining = false;
};

} // namespace korvex::dbwidgets
