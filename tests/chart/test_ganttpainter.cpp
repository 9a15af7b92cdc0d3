/*
 * Paints a two-bar model into an 800 x 400 image and checks single pixels, taking the places to
 * look at from a GanttLayout built on the same model and rectangle. The fixture fills the model
 * before each test; render() and middleOf() read it at the moment of the call, so a test changes
 * the model first and then renders.
 */
#include "chart/ganttlayout.h"
#include "chart/ganttpainter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace korvex::chart;

namespace {

class ChartPainter : public ::testing::Test {
protected:
    void SetUp() override {
        model.setDateRange(QDate(2006, 1, 1), QDate(2006, 12, 31));
        model.setBars({Bar{QDate(2006, 3, 1), QDate(2006, 5, 1), 1, "Pumps", QColor(0xFF0000)},
                       Bar{QDate(2006, 6, 1), QDate(2006, 9, 1), 2, "Fans", QColor(0x008000)}});
    }

    QImage render() {
        QImage image(800, 400, QImage::Format_RGB32);
        // Starting from black means that a white pixel afterwards can only have come from the
        // painter.
        image.fill(Qt::black);
        QPainter painter(&image);
        GanttPainter::paint(painter, image.rect(), model);
        return image;
    }

    QPoint middleOf(int index) const {
        // This rectangle has to match the image in render(), or the point would miss the bar.
        return GanttLayout(model, QRectF(0, 0, 800, 400))
            .barRect(model.bar(index))
            .center()
            .toPoint();
    }

    GanttModel model;
};

TEST_F(ChartPainter, BarPixelsHaveTheBarsColour) {
    const QImage image = render();
    EXPECT_EQ(image.pixelColor(middleOf(0)), QColor(0xFF0000));
    EXPECT_EQ(image.pixelColor(middleOf(1)), QColor(0x008000));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white)); // white background
}

TEST_F(ChartPainter, BarOutOfViewIsNotDrawn) {
    model.setDateRange(QDate(2006, 6, 15), QDate(2006, 12, 31));
    const QImage image = render();
    QRectF red = GanttLayout(model, QRectF(0, 0, 800, 400)).barRect(model.bar(0));
    // The bar ends on May 1 and the axis now starts on June 15, so even its right edge lies left
    // of the plot.
    EXPECT_LT(red.right(), GanttLayout(model, QRectF(0, 0, 800, 400)).plot().left());
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            ASSERT_NE(image.pixelColor(x, y), QColor(0xFF0000)) << x << "," << y;
}

TEST_F(ChartPainter, HitTestFindsTheBar) {
    const GanttLayout layout(model, QRectF(0, 0, 800, 400));
    EXPECT_EQ(layout.barAt(middleOf(0)), 0);
    EXPECT_EQ(layout.barAt(middleOf(1)), 1);
    // Between the bars, and on the axis labels, there is none.
    const QPointF between(layout.xOf(dayValue(QDate(2006, 5, 15))), layout.yOf(1));
    // May 15 falls in the gap between the first bar's end, May 1, and the second bar's start, June
    // 1.
    EXPECT_EQ(layout.barAt(between), -1);
    EXPECT_EQ(layout.barAt(QPointF(2, layout.yOf(1))), -1);
}

TEST_F(ChartPainter, FlatChartWithTitleAndAutomaticAxis) {
    GanttStyle style = model.style();
    style.title = QStringLiteral("Planning");
    style.depth3D = false;
    style.dateLabels = DateLabelRule::Automatic;
    model.setStyle(style);
    model.setDateAxisAutomatic();
    const QImage image = render();
    const GanttLayout layout(model, QRectF(0, 0, 800, 400));
    EXPECT_GT(layout.plot().top(), 0);
    EXPECT_EQ(layout.depth(), 0);
    EXPECT_EQ(image.pixelColor(middleOf(0)), QColor(0xFF0000));
}

TEST_F(ChartPainter, EmptyModelPaintsBackground) {
    model.clear();
    const QImage image = render();
    EXPECT_EQ(image.pixelColor(400, 200), QColor(Qt::white));
}

} // namespace
