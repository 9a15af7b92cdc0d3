// Window placement on the screen seam, on an offscreen screen whose windows have frames.
#include "platform/screen.h"
#include "platform/windowplace.h"

#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace korvex;

namespace {

// 1280 x 1024 with a panel 64 wide at the left, one 32 high at the top and the task bar's top
// at 984: the work area is not the screen.
class PanelScreen : public platform::Screen {
public:
    QSize size() const override { return {1280, 1024}; }
    int taskBarTop() const override { return 984; }
    QRect workArea() const override { return {64, 32, 1216, 952}; }
};

const int WorkAreaHeight = 900;

struct PlaceCase {
    const char* name;
    std::function<void(QWidget&, const platform::Screen&)> place;
    // Where the outer frame of a window of 300 x 200 inside ends up, given its frame's margins.
    std::function<QRect(QMargins)> frame;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowPlace : public ::testing::TestWithParam<PlaceCase> {};

// Placed as the windows do in their showEvent, with the frame known; placing again moves
// nothing.
TEST_P(WindowPlace, PutsTheFrameWhereItBelongs) {
    const PlaceCase& c = GetParam();
    const PanelScreen screen;
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    window.show();
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(),
                           outer.right() - inner.right(), outer.bottom() - inner.bottom());
    ASSERT_FALSE(margins.isNull()) << "the screen gives windows frames";
    c.place(window, screen);
    EXPECT_EQ(window.frameGeometry(), c.frame(margins));
    c.place(window, screen);
    EXPECT_EQ(window.frameGeometry(), c.frame(margins));
}

INSTANTIATE_TEST_SUITE_P(
    Placements, WindowPlace,
    ::testing::Values(
        // In the middle of the work area, not of the screen.
        PlaceCase{"Centre", platform::centreOnScreen,
                  [](QMargins m) {
                      QRect frame = QRect(0, 0, 300, 200).marginsAdded(m);
                      frame.moveCenter(QRect(64, 32, 1216, 952).center());
                      return frame;
                  }},
        // The halves of the work-area height meet; the frames cover them whole.
        PlaceCase{"UpperHalf",
                  [](QWidget& w, const platform::Screen& s) {
                      platform::placeUpperHalf(w, s, WorkAreaHeight);
                  },
                  [](QMargins) { return QRect(0, 0, 1280, 450); }},
        PlaceCase{"LowerHalf",
                  [](QWidget& w, const platform::Screen& s) {
                      platform::placeLowerHalf(w, s, WorkAreaHeight);
                  },
                  [](QMargins) { return QRect(0, 450, 1280, 450); }},
        // The frame at the corner, the inside the screen's width and the height asked for.
        PlaceCase{"Fill",
                  [](QWidget& w, const platform::Screen& s) { platform::fillWorkArea(w, s, 700); },
                  [](QMargins m) {
                      return QRect(0, 0, 1280 + m.left() + m.right(), 700 + m.top() + m.bottom());
                  }},
        // Four fifths of the work area's width and height, where the window was.
        PlaceCase{
            "Share",
            [](QWidget& w, const platform::Screen& s) { platform::sizeToWorkArea(w, s, 0.8); },
            [](QMargins m) { return QRect(100, 100, 973, 762).marginsAdded(m); }}),
    [](const auto& p) { return std::string(p.param.name); });

// A screen that says nothing of panels has the whole width above the task bar to work in.
TEST(WindowPlaceScreen, WorkAreaIsAboveTheTaskBarByDefault) {
    class Plain : public platform::Screen {
    public:
        QSize size() const override { return {1024, 768}; }
        int taskBarTop() const override { return 738; }
    };
    EXPECT_EQ(Plain().workArea(), QRect(0, 0, 1024, 738));
}

} // namespace
