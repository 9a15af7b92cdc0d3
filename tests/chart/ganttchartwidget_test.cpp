/*
 * Drives a shown GanttChartWidget with simulated mouse events and direct calls, and checks the
 * signals, the hint and the view that result. Every test starts from the same single bar in a view
 * over 2006, and barPoint() works out where that bar lies from the widget's current view, style
 * and size.
 */
#include "chart/ganttchartwidget.h"
#include "chart/ganttlayout.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace korvex::chart;

namespace {

class ChartWidget : public ::testing::Test {
protected:
    void SetUp() override {
        // The size and the year-long range leave the corner point (790, 10) clear of the bar,
        // which ends in May; the tests use that point as empty chart.
        widget.resize(800, 400);
        widget.view().setDateRange(QDate(2006, 1, 1), QDate(2006, 12, 31));
        widget.setBars({Bar{QDate(2006, 3, 1), QDate(2006, 5, 1), 1, "Pumps", Qt::red}});
        widget.show();
    }

    QPoint barPoint() const {
        return GanttLayout(widget.view(), widget.style(), widget.rect(), &widget)
            .barRect(widget.bars().bar(0))
            .center()
            .toPoint();
    }

    GanttChartWidget widget;
};

TEST_F(ChartWidget, ClickOnBarReportsTheBarThenTheClick) {
    // Both signals write to one list, so the comparison checks their order as well as their
    // number.
    QStringList order;
    QObject::connect(&widget, &GanttChartWidget::barClicked,
                     [&](const Bar& bar) { order.append("bar " + bar.label); });
    QObject::connect(&widget, &GanttChartWidget::clicked, [&] { order.append("chart"); });
    QTest::mouseClick(&widget, Qt::LeftButton, {}, barPoint());
    EXPECT_EQ(order, (QStringList{"bar Pumps", "chart"}));
    order.clear();
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(790, 10));
    EXPECT_EQ(order, (QStringList{"chart"}));
}

TEST_F(ChartWidget, HintTurnsOnOverABarAndStays) {
    EXPECT_TRUE(widget.toolTip().isEmpty());
    QTest::mouseMove(&widget, QPoint(790, 10));
    EXPECT_FALSE(widget.hintShown());
    QTest::mouseMove(&widget, barPoint());
    EXPECT_TRUE(widget.hintShown());
    QTest::mouseMove(&widget, QPoint(790, 10));
    EXPECT_EQ(widget.toolTip(), "Click to change");
}

TEST_F(ChartWidget, HasAnAccessibleNameAndNavigates) {
    EXPECT_FALSE(widget.accessibleName().isEmpty());
    const AxisRange before = widget.view().dateRange();
    widget.panRight();
    // The range spans 364 days, so the pan shifts it by 36.4. The span itself is unchanged, and
    // the zoom then leaves 0.6 of it, 218.4 days.
    EXPECT_DOUBLE_EQ(widget.view().dateRange().min, before.min + before.span() / 10);
    widget.zoomIn();
    EXPECT_NEAR(widget.view().dateRange().span(), before.span() * 0.6, 1e-9);
}

} // namespace
