#pragma once

#include <QDate>

namespace korvex::platform {

// Where "today" comes from. Logic takes a Clock so tests can fix the date.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
};

class SystemClock : public Clock {
public:
    QDate today() const override { return QDate::currentDate(); }
};

} // namespace korvex::platform
