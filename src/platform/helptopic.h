#pragma once

class QAction;
class QWidget;

namespace korvex::platform {

class Help;

// Gives a window its help topic: F1 anywhere in the window opens it. Calling it again replaces
// the topic.
void setHelpTopic(QWidget* window, Help& help, int topic);
// The window's topic; 0 when it has none.
int helpTopic(const QWidget* window);

// Gives a menu item its help topic: F1 while the item is highlighted in its open menu opens it.
// Call it once the item is in its menu.
void setItemHelpTopic(QAction* item, Help& help, int topic);
// The item's topic; 0 when it has none.
int itemHelpTopic(const QAction* item);

} // namespace korvex::platform
