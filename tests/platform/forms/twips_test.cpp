// Twips and pixels: the conversions at a fixed DPI and at the screen's.

#include "platform/forms/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Checks the conversions between twips and pixels for both axes, first over a table of cases and
// then against the real screen. The DPI comes from an override that all the tests share: a value
// sets it and 0 hands the choice back to the screen. Whoever sets it must therefore clear it,
// which the fixture does after each case and the last test does by hand.
struct TwipsCase {
    double dpi;
    double twips;
    int pixels;
};

class TwipsConversion : public ::testing::TestWithParam<TwipsCase> {
protected:
    void TearDown() override { setLogicalDpiOverride(0); }
};

TEST_P(TwipsConversion, RoundsToTheNearestPixelBothWays) {
    const TwipsCase c = GetParam();
    setLogicalDpiOverride(c.dpi);
    EXPECT_EQ(twipsToPixelsX(c.twips), c.pixels);
    EXPECT_EQ(twipsToPixelsY(c.twips), c.pixels);
    EXPECT_DOUBLE_EQ(pixelsToTwipsX(c.pixels), c.pixels * 1440.0 / c.dpi);
    EXPECT_DOUBLE_EQ(pixelsToTwipsY(c.pixels), c.pixels * 1440.0 / c.dpi);
}

// At 96 DPI a pixel is 15 twips, so 5775 / 15 = 385 exactly, while 7 falls just under half a pixel
// and 8 just over. At 192 DPI it is 7.5 twips, so 7 already rounds to 1.
INSTANTIATE_TEST_SUITE_P(At96And192Dpi, TwipsConversion,
                         ::testing::Values(TwipsCase{96, 1440, 96}, TwipsCase{96, 15, 1},
                                           TwipsCase{96, 7, 0}, TwipsCase{96, 8, 1},
                                           TwipsCase{96, 5775, 385}, TwipsCase{96, 3270, 218},
                                           TwipsCase{96, 3255, 217}, TwipsCase{96, 30, 2},
                                           TwipsCase{96, -15, -1}, TwipsCase{192, 1440, 192},
                                           TwipsCase{192, 5775, 770}, TwipsCase{192, 7, 1},
                                           TwipsCase{192, 3, 0}, TwipsCase{192, 30, 4}));

TEST(Twips, FollowTheScreenWithoutAnOverride) {
    setLogicalDpiOverride(0);
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_DOUBLE_EQ(logicalDpiX(), screen->logicalDotsPerInchX());
    EXPECT_DOUBLE_EQ(logicalDpiY(), screen->logicalDotsPerInchY());
}

TEST(Twips, ScreenSizeIsTheScreenInTwips) {
    // The size in pixels is read once, as the override does not touch it; doubling the DPI halves
    // the twips.
    const QSize px = QGuiApplication::primaryScreen()->geometry().size();
    for (double dpi : {96.0, 192.0}) {
        setLogicalDpiOverride(dpi);
        EXPECT_DOUBLE_EQ(screenWidthTwips(), px.width() * 1440.0 / dpi);
        EXPECT_DOUBLE_EQ(screenHeightTwips(), px.height() * 1440.0 / dpi);
    }
    setLogicalDpiOverride(0);
}

} // namespace
