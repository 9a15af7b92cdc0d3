// A picture of the scheduling window with a dozen events, for people to look at.
#include "tfmschemalfixture.h"

#include <QDir>
#include <QMenuBar>
#include <QPushButton>

using namespace korvex;
using korvex::test::WindowFixture;

namespace {

// Fills a year or more of schedule, opens the window on it and saves three pictures: with a bar's
// panel open, after btnStang1 is pressed, and after btnVisaTabell. The pictures are not compared
// with anything; the checks cover the grabbed size and that each file could be written.
class Screenshot : public WindowFixture {};

TEST_F(Screenshot, SchedulingWindowWithADozenEvents) {
    const QStringList names{"Fire extinguishers", "Emergency lighting", "Sprinklers",
                            "Boiler room",        "Ventilation",        "Lifts",
                            "Roof and gutters",   "Electrical panels",  "Fire doors",
                            "Playground",         "Water heaters",      "Alarm system"};
    for (int i = 0; i < names.size(); ++i) {
        QList<QDate> starts;
        // The index varies month offset, spacing and day, so bars do not line up. For "Boiler
        // room", i is 3: offset 0, steps of two months, seven days added, giving 2005-11-08,
        // 2006-01-08 and so on.
        for (int k = 0; k < 6; ++k)
            starts << QDate(2005, 11, 1).addMonths(i % 3 + k * (2 + i % 3)).addDays(7 * (i % 2));
        addRows(names[i], starts, 1 + i % 3, i % 4 == 0 ? "Week" : "Month");
    }
    openWindow();
    QDate start;
    for (const auto& bar : bars().bars())
        if (bar.label == "Boiler room" && bar.start > clock.today() && !start.isValid())
            start = bar.start;
    clickBar("Boiler room", start);
    ASSERT_TRUE(find<QWidget>("pnlGantdata")->isVisible());
    QApplication::processEvents();

    // Created first because QImage::save does not make missing folders.
    const QString dir = test::buildDir() + "/screenshots";
    QDir().mkpath(dir);
    const QImage withPanel = window->grab().toImage();
    EXPECT_EQ(withPanel.size(),
              QSize(1024, values.workAreaHeight + find<QMenuBar>("MainMenu1")->height()));
    EXPECT_TRUE(withPanel.save(dir + "/scheduling_window_panel.png"));

    QTest::mouseClick(find<QPushButton>("btnStang1"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().toImage().save(dir + "/scheduling_window.png"));

    QTest::mouseClick(find<QPushButton>("btnVisaTabell"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().toImage().save(dir + "/scheduling_window_list.png"));
}

} // namespace
