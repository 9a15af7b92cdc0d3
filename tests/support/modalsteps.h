#pragma once

#include <QApplication>
#include <QPointer>
#include <QQueue>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace korvex::test {

// Plays the user of the real modal dialogs: each step waits until the active modal widget is
// of its class and then acts on it, once, in turn. Steps alternate between dialogs (a file
// dialog, its question, the file dialog again), so the class tells when a step is due.
class ModalSteps {
public:
    ModalSteps() {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    template <typename Dialog> void then(std::function<void(Dialog&)> step) {
        m_steps.enqueue({[](QWidget& w) { return qobject_cast<Dialog*>(&w) != nullptr; },
                         [step](QWidget& w) { step(*qobject_cast<Dialog*>(&w)); }});
    }

    // Every step was played.
    bool done() const { return m_steps.isEmpty() && !m_running; }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (m_running || m_steps.isEmpty() || !modal || !modal->isVisible())
            return;
        m_running = true;
        // Run after the poll: a step that opens the next modal window waits in its loop, and
        // a timer never fires again inside its own handler.
        QTimer::singleShot(0, modal, [this, modal = QPointer<QWidget>(modal)] {
            m_running = false;
            if (!modal || m_steps.isEmpty() || !m_steps.head().due(*modal))
                return;
            const Step step = m_steps.dequeue();
            step.act(*modal); // may wait in the next dialog's loop
        });
    }

    struct Step {
        std::function<bool(QWidget&)> due;
        std::function<void(QWidget&)> act;
    };
    QTimer m_timer;
    QQueue<Step> m_steps;
    bool m_running = false;
};

} // namespace korvex::test
