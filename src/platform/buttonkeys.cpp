#include "platform/buttonkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace korvex::platform {

namespace {

bool isEnter(const QKeyEvent& key) {
    const auto modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           modifiers == Qt::NoModifier;
}

// The button that has the focus and takes the key, or null.
QAbstractButton* focusedButton(QObject* receiver) {
    auto* button = qobject_cast<QAbstractButton*>(receiver);
    if (!button || !button->hasFocus() || !button->isEnabled())
        return nullptr;
    if (!qobject_cast<QPushButton*>(button) && !qobject_cast<QToolButton*>(button))
        return nullptr; // a check box or radio button leaves Enter to its window
    return button;
}

class EnterOnButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isEnter(*key))
            return false;
        QAbstractButton* button = focusedButton(watched);
        if (!button)
            return false;
        if (type == QEvent::ShortcutOverride) {
            // The button takes Enter before any shortcut of its window.
            key->accept();
            return true;
        }
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

} // namespace

void installEnterOnButtons(QApplication& app) {
    app.installEventFilter(new EnterOnButtons(&app));
}

} // namespace korvex::platform
