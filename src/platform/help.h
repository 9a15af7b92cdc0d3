#pragma once

#include <QString>

namespace korvex::platform {

// Help requests of the windows: the topics window, a topic by number or by name.
class Help {
public:
    virtual ~Help() = default;
    virtual void showContents() = 0;
    virtual void showTopic(int number) = 0;
    virtual void showTopic(const QString& name) = 0;
};

} // namespace korvex::platform
