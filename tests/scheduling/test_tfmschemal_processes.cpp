// Two program instances on one Schedule: this one with the scheduling window open on it, the
// other a separate process that saves an event meanwhile.
#include "test_tfmschemal_fixture.h"
#include "testfolder.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

using namespace korvex;
using korvex::test::WindowFixture;

namespace {

class TwoInstances : public WindowFixture {
protected:
    int runAppender(const QString& event, int repetitions) {
        QProcess p;
        p.start(test::buildPath(SCHEDULE_APPENDER),
                {databases(), event, QString::number(repetitions)});
        if (!p.waitForFinished(60000))
            return -1;
        EXPECT_EQ(p.readAllStandardError(), QByteArray());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
};

TEST_F(TwoInstances, AnEventSavedByAnotherProcessShowsAfterTheNextRebuild) {
    addRows("Fans", {QDate(2006, 2, 1)});
    openWindow();
    ASSERT_EQ(model().barCount(), 1);

    // The window is in the middle of editing a row while the other process writes.
    clickBar("Fans", QDate(2006, 2, 1));
    ASSERT_TRUE(find<QWidget>("pnlGantdata")->isVisible());
    QTest::keyClicks(find<QLineEdit>("dbedChecklista"), "X");

    ASSERT_EQ(runAppender("Boilers", 6), 0);
    EXPECT_EQ(model().barCount(), 1); // not before the rebuild

    QTest::mouseClick(find<QPushButton>("btnSpara"), Qt::LeftButton);
    EXPECT_EQ(model().barCount(), 7);
    EXPECT_EQ(model().lineCount(), 2);
    EXPECT_GE(barIndex("Boilers", QDate(2006, 6, 1)), 0);

    // This instance saves too; the other one appends again; nothing is lost.
    QTest::mouseClick(find<QPushButton>("btnNy"), Qt::LeftButton);
    QTest::keyClicks(find<QLineEdit>("edBeteckning"), "Heaters");
    find<QDateEdit>("dtpDatum")->setDate(QDate(2006, 4, 3));
    QTest::mouseClick(find<QPushButton>("btnSave"), Qt::LeftButton);
    ASSERT_EQ(runAppender("Lifts", 3), 0);
    window->ChartUpdate();

    QMap<QString, int> perEvent;
    for (const auto& r : storedRows())
        ++perEvent[r.event];
    EXPECT_EQ(perEvent,
              (QMap<QString, int>{{"Boilers", 6}, {"Fans", 1}, {"Heaters", 1}, {"Lifts", 3}}));
    EXPECT_EQ(storedRow("Fans", QDate(2006, 2, 1)).checklist, "PumpsX");
    EXPECT_EQ(model().barCount(), 11);
    EXPECT_EQ(model().lineCount(), 4);
}

} // namespace
