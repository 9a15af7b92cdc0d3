#pragma once

#include "platform/screen.h"

namespace korvex::test {

// A screen of fixed size with the task bar's top edge where a test puts it.
class FixedScreen : public platform::Screen {
public:
    FixedScreen(QSize size, int taskBarTop) : m_size(size), m_taskBarTop(taskBarTop) {}
    QSize size() const override { return m_size; }
    int taskBarTop() const override { return m_taskBarTop; }

private:
    QSize m_size;
    int m_taskBarTop;
};

} // namespace korvex::test
