#pragma once

#include "platform/clock.h"

namespace korvex::test {

// A fixed day that tests move on.
class FixedClock : public platform::Clock {
public:
    explicit FixedClock(QDate day) : m_day(day) {}
    QDate today() const override { return m_day; }
    void set(QDate day) { m_day = day; }
    void advanceDays(int days) { m_day = m_day.addDays(days); }

private:
    QDate m_day;
};

} // namespace korvex::test
