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

// Test double: a fixed day that tests move on.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDate day) : m_day(day) {}
    QDate today() const override { return m_day; }
    void set(QDate day) { m_day = day; }
    void advanceDays(int days) { m_day = m_day.addDays(days); }

private:
    QDate m_day;
};

} // namespace korvex::platform
