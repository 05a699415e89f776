// tilvo's clipboard icon at every size of the icon theme: drawn, not scaled, so every pixel is one
// of the picture's own colours, the parts keep their places, the lines of text stay even.

#include "viewer/pictures.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

const QRgb white = qRgb(0xFF, 0xFF, 0xFF);
const QRgb shadow = qRgb(0x90, 0x90, 0x90);
const QRgb board = qRgb(0x80, 0x10, 0x10);
const QRgb boardEdge = qRgb(0x50, 0x08, 0x08);
const QRgb textLine = qRgb(0x80, 0x80, 0x80);
const QRgb clip = qRgb(0xB0, 0xB0, 0xB0);
const QRgb clipEdge = qRgb(0x40, 0x40, 0x40);

QRgb at(const QImage& img, int x, int y) {
    return img.pixel(x, y) | 0xFF000000u;
}

// The smallest rectangle that holds every pixel of the colours given.
QRect boxOf(const QImage& img, std::set<QRgb> colours) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (colours.count(at(img, x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

class ClipboardAtSize : public ::testing::TestWithParam<int> {};

TEST_P(ClipboardAtSize, IsDrawnSharplyInItsOwnColours) {
    const int size = GetParam();
    const QImage img = pictures::clipboardImage(size);
    ASSERT_EQ(img.size(), QSize(size, size));
    EXPECT_FALSE(img.hasAlphaChannel());
    const std::set<QRgb> palette{white, shadow, board, boardEdge, textLine, clip, clipEdge};
    std::set<QRgb> seen;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            ASSERT_TRUE(palette.count(at(img, x, y)))
                << "a blended colour " << std::hex << at(img, x, y) << " at " << std::dec << x
                << "," << y;
            seen.insert(at(img, x, y));
        }
    for (QRgb c : {white, shadow, board, boardEdge, textLine, clipEdge})
        EXPECT_TRUE(seen.count(c)) << std::hex << c;
}

TEST_P(ClipboardAtSize, KeepsItsPartsWhereThe32x32HasThem) {
    const int size = GetParam();
    const double s = size / 32.0;
    const QImage img = pictures::clipboardImage(size);
    // Each part's box, in units of the 32 x 32 picture, to within a pixel (the lines, spaced
    // in whole pixels, to within two).
    const auto expectBox = [&](const char* what, std::set<QRgb> colours, QRectF units,
                               double within = 1) {
        const QRect box = boxOf(img, colours);
        EXPECT_NEAR(box.left(), units.left() * s, within) << what;
        EXPECT_NEAR(box.top(), units.top() * s, within) << what;
        EXPECT_NEAR(box.right() + 1, units.right() * s, within) << what;
        EXPECT_NEAR(box.bottom() + 1, units.bottom() * s, within) << what;
    };
    expectBox("board", {board, boardEdge}, QRectF(5, 3, 21, 26));
    expectBox("clip", {clip, clipEdge}, QRectF(11, 0, 9, 6));
    expectBox("shadow", {shadow}, QRectF(7, 5, 21, 26));
    expectBox("lines", {textLine}, QRectF(10, 10, 12, 13), 2);
    EXPECT_EQ(at(img, 0, 0), white);
    EXPECT_EQ(at(img, size - 1, 0), white);
    EXPECT_EQ(at(img, 0, size - 1), white);
}

TEST_P(ClipboardAtSize, HasEvenLinesOfText) {
    const int size = GetParam();
    const QImage img = pictures::clipboardImage(size);
    // Down the middle of the lines: runs of line grey between runs of the white sheet.
    const int x = std::lround(16 * size / 32.0);
    std::vector<int> starts, lengths;
    for (int y = 0; y < size; ++y) {
        if (at(img, x, y) != textLine)
            continue;
        if (starts.empty() || starts.back() + lengths.back() != y) {
            starts.push_back(y);
            lengths.push_back(0);
        }
        ++lengths.back();
    }
    ASSERT_GE(starts.size(), size >= 32 ? 5u : 3u);
    ASSERT_LE(starts.size(), 5u);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        EXPECT_EQ(lengths[i], lengths[0]) << "line " << i;
        EXPECT_EQ(starts[i] - starts[i - 1], starts[1] - starts[0]) << "line " << i;
        EXPECT_GT(starts[i] - starts[i - 1], lengths[0]) << "line " << i;
    }
    EXPECT_NEAR(lengths[0], std::max(1.0, size / 32.0), 0.5);
    // White sheet above the first and below the last.
    EXPECT_EQ(at(img, x, starts.front() - 1), white);
    EXPECT_EQ(at(img, x, starts.back() + lengths.back()), white);
    // and at both ends of every line
    const QRect lines = boxOf(img, {textLine});
    for (int y : starts) {
        EXPECT_EQ(at(img, lines.left() - 1, y), white);
        EXPECT_EQ(at(img, lines.right() + 1, y), white);
    }
}

INSTANTIATE_TEST_SUITE_P(IconTheme, ClipboardAtSize,
                         ::testing::Values(16, 22, 24, 32, 48, 64, 128, 256));

// The main window's icon, pixel for pixel where its parts meet.
TEST(Clipboard, The32x32IconAsDrawn) {
    const QImage img = pictures::clipboardImage();
    ASSERT_EQ(img.size(), QSize(32, 32));
    struct Pixel {
        int x, y;
        QRgb colour;
    } const pixels[] = {
        {4, 10, white},   {5, 10, boardEdge}, {6, 10, board},      {7, 10, board},
        {8, 10, white},   {9, 10, white},     {10, 10, textLine},  {21, 10, textLine},
        {22, 10, white},  {23, 10, board},    {25, 10, boardEdge}, {26, 10, shadow},
        {27, 10, shadow}, {28, 10, white},    {15, 11, white},     {15, 22, textLine},
        {15, 23, white},  {15, 25, white},    {15, 26, board},     {15, 28, boardEdge},
        {15, 30, shadow}, {6, 29, white},     {15, 31, white},     {15, 0, clipEdge},
        {13, 0, white},   {11, 1, clipEdge},  {12, 2, clip},       {19, 5, clipEdge},
        {12, 6, board},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(at(img, p.x, p.y), p.colour | 0xFF000000u) << p.x << "," << p.y;
}

} // namespace
