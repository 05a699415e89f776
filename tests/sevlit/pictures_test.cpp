// The library's pictures: the toolbox pictures of the four controls, read back as the figures
// they show, and the about box's icon in the 16 colours of the classic palette.
#include "sevlit/pictures.h"

#include "platform/component/objects.h"
#include "platform/component/typeinfo.h"
#include "support/test_support.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Reads a toolbox picture as seven-segment glyphs: each run of columns that holds figure pixels
// is one glyph; a glyph one pixel wide is a one (top to bottom) or a colon (two dots).
QString readSegments(const QImage& image, QRgb figure) {
    const auto lit = [&](int x, int y) { return image.pixel(x, y) == figure; };
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        bool any = false;
        for (int y = 0; y < image.height(); ++y)
            any = any || lit(x, y);
        if (any && (runs.empty() || runs.back().second != x - 1))
            runs.push_back({x, x});
        else if (any)
            runs.back().second = x;
    }
    QString text;
    for (auto [left, right] : runs) {
        int top = image.height(), bottom = -1;
        for (int x = left; x <= right; ++x)
            for (int y = 0; y < image.height(); ++y)
                if (lit(x, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (left == right) {
            // A one runs from top to bottom; a colon is two points.
            int lit = 0;
            for (int y = top; y <= bottom; ++y)
                lit += image.pixel(left, y) == figure;
            text += lit > image.height() / 2 ? u'1' : lit == 2 ? u':' : u'?';
            continue;
        }
        const int mid = (top + bottom) / 2;
        const int cx = (left + right) / 2;
        const bool ct = lit(cx, top), cm = lit(cx, mid), cb = lit(cx, bottom);
        const bool lt = lit(left, (top + mid) / 2), lb = lit(left, (mid + bottom) / 2);
        const bool rt = lit(right, (top + mid) / 2), rb = lit(right, (mid + bottom) / 2);
        const int bits = ct | cm << 1 | cb << 2 | lt << 3 | lb << 4 | rt << 5 | rb << 6;
        const std::map<int, QChar> digits = {
            {0b1111101, u'0'}, {0b1111111, u'8'}, {0b1101111, u'9'}};
        const auto d = digits.find(bits);
        text += d == digits.end() ? u'?' : d->second;
    }
    return text;
}

TEST(SevlitPictures, ToolboxPicturesOfTheFourControls) {
    struct Row {
        const char* progId;
        int resource;
        QRgb figure;
        const char* reads; // as seven-segment glyphs; empty for the semicolon
    };
    const Row rows[] = {{"Sevlit.Ind", 30003, qRgb(0, 0, 255), "8"},
                        {"Sevlit.Num", 30001, qRgb(0, 128, 128), "99"},
                        {"Sevlit.Punct", 30000, qRgb(128, 0, 128), ""},
                        {"Sevlit.Sec", 30002, qRgb(255, 0, 255), "1:00"}};
    testsupport::registerSevlit();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.progId);
        // Reached as a host reaches it, from the class of an object of the library file.
        auto object = platform::createObject(QString::fromLatin1(r.progId));
        const QString path = object->classInfo().toolboxResourcePath;
        ASSERT_TRUE(path.startsWith(QLatin1String(":/"))) << path.toStdString();
        EXPECT_EQ(path, sevlit::toolboxPicturePath(r.resource));

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bmp = file.readAll();
        ASSERT_GE(bmp.size(), 54);
        const auto word = [&](int at) {
            return static_cast<int>(static_cast<unsigned char>(bmp[at]) |
                                    static_cast<unsigned char>(bmp[at + 1]) << 8);
        };
        EXPECT_TRUE(bmp.startsWith("BM")) << "a bitmap";
        EXPECT_EQ(word(18), 16) << "width";
        EXPECT_EQ(word(22), 15) << "height";
        EXPECT_EQ(word(28), 24) << "bits a pixel";

        const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(image.size(), QSize(16, 15));
        std::set<QRgb> colours;
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x)
                colours.insert(image.pixel(x, y));
        EXPECT_EQ(colours, (std::set<QRgb>{qRgb(192, 192, 192), r.figure}))
            << "the figure in its colour on light grey";
        for (QPoint corner : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 14), QPoint(15, 14)})
            EXPECT_EQ(image.pixel(corner), qRgb(192, 192, 192));
        if (*r.reads) {
            EXPECT_EQ(readSegments(image, r.figure), QLatin1String(r.reads));
            continue;
        }
        // The semicolon: a point, and below it a point whose tail goes down to the left.
        std::vector<int> left(15, 16); // leftmost figure pixel of each row
        for (int y = 0; y < 15; ++y)
            for (int x = 15; x >= 0; --x)
                if (image.pixel(x, y) == r.figure)
                    left[y] = x;
        std::vector<std::pair<int, int>> blobs; // rows from, to
        for (int y = 0; y < 15; ++y)
            if (left[y] < 16 && (y == 0 || left[y - 1] == 16))
                blobs.push_back({y, y});
            else if (left[y] < 16)
                blobs.back().second = y;
        ASSERT_EQ(blobs.size(), 2u);
        const auto [upperTop, upperBottom] = blobs[0];
        const auto [lowerTop, lowerBottom] = blobs[1];
        EXPECT_GT(lowerBottom - lowerTop, upperBottom - upperTop) << "the comma has a tail";
        EXPECT_LT(left[lowerBottom], left[lowerBottom - 1]) << "that leans left";
        EXPECT_EQ(left[upperTop], left[lowerTop]) << "one above the other";
    }
    platform::freeUnusedLibraries();
}

TEST(SevlitPictures, TheAboutBoxIconIn16Colours) {
    const QList<QRgb>& palette = sevlit::iconPalette();
    ASSERT_EQ(palette.size(), 16);
    for (int size : {32, 16}) {
        SCOPED_TRACE(size);
        const QImage icon = sevlit::aboutIconImage(size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        int transparent = 0, black = 0;
        std::set<QRgb> used;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb c = icon.pixel(x, y);
                if (qAlpha(c) == 0) {
                    ++transparent;
                    continue;
                }
                EXPECT_EQ(qAlpha(c), 255);
                EXPECT_TRUE(palette.contains(c)) << x << "," << y;
                used.insert(c);
                black += c == qRgb(0, 0, 0);
            }
        EXPECT_GT(transparent, size * size / 4) << "a figure, not a square";
        EXPECT_GT(black, size * size / 10) << "the black sleeve";
        EXPECT_GE(used.size(), 5u);
        // The sleeve comes in at the bottom left.
        int sleeve = 0;
        for (int x = 0; x < size / 2; ++x)
            sleeve += icon.pixel(x, size - 1) == qRgb(0, 0, 0);
        EXPECT_GE(sleeve, size / 8);
    }
    EXPECT_TRUE(sevlit::aboutIconImage(24).isNull());
    EXPECT_TRUE(sevlit::toolboxPicture(12345).isNull());
}

} // namespace
