// Two program instances on one Schedule: this one with the scheduling window open on it, the
// other a separate process that saves an event meanwhile.
#include "pathprograms.h"
#include "testfolder.h"
#include "tfmschemalfixture.h"

#include "dbwidgets/dbgrid.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

using namespace korvex;
using korvex::test::WindowFixture;

namespace {

class TwoInstances : public WindowFixture {
protected:
    int runAppender(const QString& event, int repetitions, QDate first = {}) {
        QStringList args{databases(), event, QString::number(repetitions)};
        if (first.isValid())
            args << first.toString(Qt::ISODate);
        return runHelper(args);
    }
    int runDeleter(const QString& event, QDate start) {
        return runHelper({"--delete", databases(), event, start.toString(Qt::ISODate)});
    }
    int runHelper(const QStringList& args) {
        return test::runProgram(test::buildPath(SCHEDULE_APPENDER), args);
    }
};

TEST_F(TwoInstances, AnEventSavedByAnotherProcessShowsAfterTheNextRebuild) {
    addRows("Fans", {QDate(2006, 2, 1)});
    openWindow();
    ASSERT_EQ(bars().barCount(), 1);

    // The window is in the middle of editing a row while the other process writes.
    clickBar("Fans", QDate(2006, 2, 1));
    ASSERT_TRUE(find<QWidget>("pnlGantdata")->isVisible());
    QTest::keyClicks(find<QLineEdit>("dbedChecklista"), "X");

    ASSERT_EQ(runAppender("Boilers", 6), 0);
    EXPECT_EQ(bars().barCount(), 1); // not before the rebuild

    QTest::mouseClick(find<QPushButton>("btnSpara"), Qt::LeftButton);
    EXPECT_EQ(bars().barCount(), 7);
    EXPECT_EQ(bars().lineCount(), 2);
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
    EXPECT_EQ(bars().barCount(), 11);
    EXPECT_EQ(bars().lineCount(), 4);
}

// The list shows Pump and Zed; the other instance adds rows in front of them and deletes rows
// around them: a click still reaches the line's row, and Delete that row's event; a line whose
// row the other instance deleted says so and deletes nothing.
TEST_F(TwoInstances, AClickInTheListReachesTheRowItShows) {
    const QList<QDate> pump = {QDate(2027, 1, 1), QDate(2027, 2, 1), QDate(2027, 3, 1)};
    const QList<QDate> zed = {QDate(2027, 1, 15), QDate(2027, 3, 15), QDate(2027, 6, 15)};
    addRows("Pump", pump);
    addRows("Zed", zed);
    openWindow();
    QTest::mouseClick(find<QPushButton>("btnVisaTabell"), Qt::LeftButton);
    auto* grid = find<dbwidgets::DbGrid>("gdSchema");
    grid->viewport()->repaint();
    const int zedLine = 4; // "Zed 2027-03-15"
    ASSERT_EQ(grid->model()->index(zedLine, grid->columnOf("Event")).data().toString(), "Zed");

    ASSERT_EQ(runAppender("AAA", 3, QDate(2006, 1, 1)), 0);
    ASSERT_EQ(runDeleter("Pump", QDate(2027, 2, 1)), 0);
    ASSERT_EQ(runDeleter("Zed", QDate(2027, 6, 15)), 0);
    const auto clickLine = [&](int line) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(line, 1)).center());
    };
    clickLine(zedLine);
    dialogs.confirmAnswers.enqueue(false);
    QTest::mouseClick(find<QPushButton>("btnRadera"), Qt::LeftButton);
    EXPECT_EQ(dialogs.last(Kind::Confirm),
              "Do you want all occurencies of this event deleted?\r\n(Zed)");
    EXPECT_EQ(dialogs.count(Kind::Error), 0);

    // A line whose row has gone: said, the list read afresh, nothing deleted.
    const int errors = dialogs.count(Kind::Error);
    const int confirms = dialogs.count(Kind::Confirm);
    QCoreApplication::processEvents(); // the list was read afresh after the click
    grid->viewport()->repaint();
    int pumpLine = -1;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, grid->columnOf("Start date")).data(Qt::EditRole).toDate() ==
            QDate(2027, 3, 1))
            pumpLine = r;
    ASSERT_EQ(pumpLine, 4);
    clickLine(pumpLine);
    ASSERT_EQ(runDeleter("Pump", QDate(2027, 3, 1)), 0);
    QTest::mouseClick(find<QPushButton>("btnRadera"), Qt::LeftButton);
    EXPECT_EQ(dialogs.count(Kind::Error), errors + 1);
    EXPECT_EQ(dialogs.last(Kind::Error), "This occurrence was deleted by another user.");
    EXPECT_EQ(dialogs.count(Kind::Confirm), confirms);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->model()->rowCount(), 6);
    QMap<QString, int> perEvent;
    for (const auto& r : storedRows())
        ++perEvent[r.event];
    EXPECT_EQ(perEvent, (QMap<QString, int>{{"AAA", 3}, {"Pump", 1}, {"Zed", 2}}));
}

} // namespace
