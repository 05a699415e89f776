#include "viewer/startrek.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// A window that takes every size as set and remembers every frame.
struct FakeWindow {
    double w = 5775, h = 3270, l = 0, t = 0;
    double screenW = 19200, screenH = 15360; // 1280 x 1024 pixels at 96 DPI
    int heightSteps = 0, widthSteps = 0;
    int failAtHeightStep = -1;
    // A platform with a minimum height shrinks no further.
    double minHeight = 0;

    double height() const { return h; }
    double width() const { return w; }
    double screenHeight() const { return screenH; }
    double screenWidth() const { return screenW; }
    void setHeight(double v) {
        if (v != 30) {
            ++heightSteps;
            if (heightSteps == failAtHeightStep)
                throw std::runtime_error("window gone");
        }
        h = std::max(v, minHeight);
    }
    void setTop(double v) { t = v; }
    void setWidth(double v) {
        ++widthSteps;
        w = v;
    }
    void setLeft(double v) { l = v; }
};

TEST(Startrek, CollapsesTheMainWindowInTheGivenSteps) {
    FakeWindow win;
    win.l = 100; // dragged away from the centre
    win.t = 50;
    int events = 0;
    std::vector<double> lefts;
    collapse::startrek(win, [&] {
        ++events;
        lefts.push_back(win.l);
    });
    EXPECT_EQ(win.heightSteps, 277);
    EXPECT_EQ(win.widthSteps, 189);
    EXPECT_EQ(events, 277 + 189) << "each step lets events run first";
    EXPECT_EQ(win.h, 30);
    EXPECT_EQ(win.w, 1995);
    // The last height frame is centred, (15360 - 500) div 2; the line stays at that top.
    EXPECT_EQ(win.t, (15360 - 500) / 2);
    EXPECT_EQ(win.l, (19200 - 1995) / 2);
    // The left edge does not move during the height phase.
    for (int i = 0; i < 277; ++i)
        ASSERT_EQ(lefts[i], 100) << i;
}

TEST(Startrek, RoundsHalfToEvenAndDividesTowardZero) {
    // An odd screen height: R(15361 - 3260) = 12101, div 2 = 6050.
    FakeWindow win;
    win.screenH = 15361;
    win.screenW = 19201;
    int step = 0;
    double topAfterFirstStep = -1;
    collapse::startrek(win, [&] {
        if (++step == 2)
            topAfterFirstStep = win.t;
    });
    EXPECT_EQ(topAfterFirstStep, 6050);
    EXPECT_EQ(collapse::roundToInt32(2.5f), 2);
    EXPECT_EQ(collapse::roundToInt32(3.5f), 4);
    EXPECT_EQ(collapse::roundToInt32(-2.5f), -2);
    // A window taller than the screen gets a negative top, truncated toward zero.
    FakeWindow big;
    big.screenH = 1000;
    big.h = 3001;
    int first = 0;
    double bigTop = 0;
    collapse::startrek(big, [&] {
        if (++first == 2)
            bigTop = big.t;
    });
    EXPECT_EQ(bigTop, -995); // R(1000 - 2991) = -1991, div 2 = -995
    EXPECT_THROW(collapse::roundToInt32(3e9f), platform::Error);
}

TEST(Startrek, TheLimitsEndAPhaseWhenTheWindowWillNotShrink) {
    FakeWindow win;
    win.minHeight = 3000;
    collapse::startrek(win, [] {});
    // The height phase gives up after height / 2 = 1635 steps; the line and width phase follow.
    EXPECT_EQ(win.heightSteps, 1635);
    EXPECT_EQ(win.widthSteps, 189);
}

TEST(Startrek, AnErrorAbandonsTheRest) {
    FakeWindow win;
    win.failAtHeightStep = 10;
    EXPECT_THROW(collapse::startrek(win, [] {}), std::runtime_error);
    EXPECT_EQ(win.widthSteps, 0);
}

} // namespace
