#include "platform/apptitle.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using korvex::platform::setApplicationTitle;

namespace {

// Restores the test program's own name.
class AppTitleTest : public ::testing::Test {
protected:
    void TearDown() override { QCoreApplication::setApplicationName(m_name); }

private:
    QString m_name = QCoreApplication::applicationName();
};

} // namespace

TEST_F(AppTitleTest, TheTitleNamesTheApplication) {
    setApplicationTitle(QStringLiteral("Korvex fileup"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Korvex fileup"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Korvex fileup"));
}

// No display name of its own is set, which Qt would append to every window caption: the
// display name keeps following the application name.
TEST_F(AppTitleTest, NoDisplayNameOfItsOwnIsSet) {
    setApplicationTitle(QStringLiteral("Korvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Other"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Other"));
}
