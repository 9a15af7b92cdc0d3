/*
 * Ties F1 to help topics for windows and menu items. The topic number is kept as a dynamic
 * property on the window or action; a window gets a shortcut that asks Help for it, a menu gets an
 * event filter that looks up the highlighted item. Both hold Help by reference, so it must outlive
 * them.
 */
#include "helptopic.h"

#include "help.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QWidget>

namespace korvex::platform {

namespace {
const char* const TopicProperty = "korvexHelpTopic";
const char* const ShortcutName = "helpTopicShortcut";
const char* const MenuFilterName = "itemHelpFilter";

// F1 in an open menu opens the topic of its highlighted item, when that has one.
class ItemHelpFilter : public QObject {
public:
    ItemHelpFilter(QMenu* menu, Help& help) : QObject(menu), m_menu(menu), m_help(help) {
        setObjectName(QLatin1String(MenuFilterName));
        menu->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_menu || event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
            return false;
        const QAction* item = m_menu->activeAction();
        // Read at the key press, so a topic changed later takes effect without a new filter. With
        // no highlighted item it is 0, and F1 goes on to the menu.
        const int topic = item ? itemHelpTopic(item) : 0;
        if (topic <= 0)
            return false;
        m_help.showTopic(topic);
        return true;
    }

private:
    QMenu* m_menu;
    Help& m_help;
};
} // namespace

void setHelpTopic(QWidget* window, Help& help, int topic) {
    window->setProperty(TopicProperty, topic);
    // Two F1 shortcuts in one window would be ambiguous and neither would fire activated, so the
    // old one goes first; on the first call this deletes null, which does nothing.
    delete window->findChild<QShortcut*>(QLatin1String(ShortcutName), Qt::FindDirectChildrenOnly);
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), window);
    shortcut->setObjectName(QLatin1String(ShortcutName));
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window,
                     [&help, topic] { help.showTopic(topic); });
}

int helpTopic(const QWidget* window) {
    return window->property(TopicProperty).toInt();
}

void setItemHelpTopic(QAction* item, Help& help, int topic) {
    item->setProperty(TopicProperty, topic);
    // Only menus that already hold the item are reached, and one filter serves all items of a
    // menu.
    for (QObject* object : item->associatedObjects()) {
        auto* menu = qobject_cast<QMenu*>(object);
        if (menu &&
            !menu->findChild<QObject*>(QLatin1String(MenuFilterName), Qt::FindDirectChildrenOnly))
            new ItemHelpFilter(menu, help);
    }
}

int itemHelpTopic(const QAction* item) {
    return item->property(TopicProperty).toInt();
}

} // namespace korvex::platform
