#pragma once

#include "store/table.h"

#include <QLineEdit>
#include <QPointer>

namespace korvex::platform {
class Dialogs;
}

namespace korvex::dbwidgets {

// A one-line edit bound to one field of a table's current row. What the user types goes into
// the row at once (the row is put into edit mode first); the row itself is stored by whoever
// posts it. Integer and date fields take only text that converts: other text stays in the
// edit, is not stored, and is refused with a message when the edit is left or committed.
// Escape puts back what the field held before the typing; Escape again drops the row's
// unstored changes.
class DbEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);

    void setDataSource(store::Table* table, const QString& field);
    store::Table* table() const { return m_table; }
    QString field() const { return m_field; }

    // Where refusals are shown; without one they are only signalled.
    void setDialogs(platform::Dialogs* dialogs) { m_dialogs = dialogs; }

    // Makes sure the row holds what the edit shows. False, after the refusal message, when
    // the text does not convert to the field's type; the focus is then back in the edit.
    bool commit();
    bool hasRefusedText() const { return m_refused; }

    // Puts text into the edit as if the user had typed it (it goes into the row), cut to the
    // field's size as typing would be.
    void enterText(const QString& text);

    // Re-reads the field from the current row.
    void reload();

    // Dates are shown in the locale's short format, widened to a four-digit year so that a
    // shown date reads back as the same date. ISO dates (yyyy-MM-dd, also without the leading
    // zeros) are taken as well.
    static QString dateFormat();
    static QString dateToText(const QDate& date);
    static QDate textToDate(const QString& text); // invalid QDate when the text is no date

signals:
    void refused(const QString& message);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onTextEdited(const QString& text);
    void refuse();
    void takeBack();
    void onFieldChanged(const QString& field);
    void fitToField();
    bool ensureEditing();
    void showError(const QString& message);
    int fieldType() const; // store::FieldType as int; -1 when unknown

    QPointer<store::Table> m_table;
    QString m_field;
    platform::Dialogs* m_dialogs = nullptr;
    bool m_refused = false;
    // The field's value before this round of typing, put back when the text is refused.
    QVariant m_original;
    bool m_haveOriginal = false;
    bool m_writing = false;
    bool m_complaining = false;
};

} // namespace korvex::dbwidgets
