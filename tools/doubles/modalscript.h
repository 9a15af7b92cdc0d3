#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>

namespace korvex::test {

// Plays the user of modal windows: while a test waits in exec(), each window that comes up is
// handed, once, to the action given for its object name. Every window seen is logged with the
// other scripted windows visible at that moment ("TfmGrafut over TQRStandardPreview").
class ModalScript {
public:
    using Action = std::function<void(QWidget&)>;

    ModalScript() {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    void on(const QString& objectName, Action action) { m_actions[objectName] = std::move(action); }

    QStringList seen;

private:
    void poll() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto it = m_actions.find(w->objectName());
            if (it == m_actions.end() || !w->isVisible() || handled(w))
                continue;
            m_handled.append(w);
            QString entry = w->objectName();
            for (QWidget* other : QApplication::topLevelWidgets())
                if (other != w && other->isVisible() && m_actions.count(other->objectName()))
                    entry += QStringLiteral(" over ") + other->objectName();
            seen.append(entry);
            // Run after the poll: an action that opens the next modal window waits in its
            // loop, and a timer never fires again inside its own handler.
            QTimer::singleShot(0, w, [w, action = it->second] {
                // As a user's window: the active one, so its shortcuts work.
                QApplication::setActiveWindow(w);
                action(*w);
            });
        }
    }
    bool handled(QWidget* w) {
        m_handled.removeAll(nullptr);
        return m_handled.contains(w);
    }

    QTimer m_timer;
    std::map<QString, Action> m_actions;
    QList<QPointer<QWidget>> m_handled;
};

} // namespace korvex::test
