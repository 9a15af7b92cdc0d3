#pragma once

// What window tests share: finding a window's controls and bringing a window up.

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace korvex::test {

// The child of window named name; a test that finds none fails, naming it.
template <typename T> T* child(const QObject& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// Shows window and makes it the active window, as a user's click would.
inline ::testing::AssertionResult showActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    if (QTest::qWaitForWindowActive(&window))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << window.objectName().toStdString() << " never active";
}

} // namespace korvex::test
