#pragma once

class QWidget;

namespace korvex::platform {

class Help;

// Gives a window its help topic: F1 anywhere in the window opens it. Calling it again replaces
// the topic.
void setHelpTopic(QWidget* window, Help* help, int topic);
// The window's topic; 0 when it has none.
int helpTopic(const QWidget* window);

} // namespace korvex::platform
