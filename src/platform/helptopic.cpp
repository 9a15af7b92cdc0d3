#include "helptopic.h"

#include "help.h"

#include <QShortcut>
#include <QWidget>

namespace korvex::platform {

namespace {
const char* const TopicProperty = "korvexHelpTopic";
const char* const ShortcutName = "helpTopicShortcut";
} // namespace

void setHelpTopic(QWidget* window, Help* help, int topic) {
    window->setProperty(TopicProperty, topic);
    delete window->findChild<QShortcut*>(QLatin1String(ShortcutName), Qt::FindDirectChildrenOnly);
    if (!help)
        return;
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), window);
    shortcut->setObjectName(QLatin1String(ShortcutName));
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window,
                     [help, topic] { help->showTopic(topic); });
}

int helpTopic(const QWidget* window) {
    return window->property(TopicProperty).toInt();
}

} // namespace korvex::platform
