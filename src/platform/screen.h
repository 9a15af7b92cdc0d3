#pragma once

#include <QSize>

namespace korvex::platform {

// The screen the main window opens on: its size and the top edge of the task bar, i.e. the
// bottom of the area windows may use.
class Screen {
public:
    virtual ~Screen() = default;
    virtual QSize size() const = 0;
    virtual int taskBarTop() const = 0;
};

// Test double with fixed numbers.
class FixedScreen : public Screen {
public:
    FixedScreen(QSize size, int taskBarTop) : m_size(size), m_taskBarTop(taskBarTop) {}
    QSize size() const override { return m_size; }
    int taskBarTop() const override { return m_taskBarTop; }

private:
    QSize m_size;
    int m_taskBarTop;
};

} // namespace korvex::platform
