// Colour values: plain ones, and the system colours from the application palette.

#include "platform/forms/color.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Converts colour values to Qt colours and back, and looks system colours up in the application
// palette. A plain value keeps red in its lowest byte, so 0x00123456 is red 0x56, green 0x34, blue
// 0x12. A value with the top bit set carries an index instead, and its colour follows whatever
// palette is set at that moment.
TEST(Colors, PlainValuesAreBlueGreenRed) {
    struct Case {
        Color value;
        QColor expected;
    };
    const Case cases[] = {
        {0x00000000, QColor(0, 0, 0)},          {0x0000FF00, QColor(0, 255, 0)},
        {0x00C000C0, QColor(192, 0, 192)},      {0x0000FFFF, QColor(255, 255, 0)},
        {0x00123456, QColor(0x56, 0x34, 0x12)}, {0x00808080, QColor(128, 128, 128)}};
    for (const Case& c : cases) {
        EXPECT_EQ(toQColor(c.value), c.expected) << std::hex << c.value;
        EXPECT_EQ(fromQColor(c.expected), c.value) << std::hex << c.value;
    }
}

TEST(Colors, SystemColorsComeFromTheApplicationPalette) {
    // The palette belongs to the whole application, so it is kept here and put back before the
    // test ends.
    const QPalette saved = QApplication::palette();
    QPalette p = saved;
    p.setColor(QPalette::Button, QColor(1, 2, 3));
    p.setColor(QPalette::Base, QColor(4, 5, 6));
    p.setColor(QPalette::Text, QColor(7, 8, 9));
    p.setColor(QPalette::ButtonText, QColor(10, 11, 12));
    p.setColor(QPalette::Highlight, QColor(13, 14, 15));
    QApplication::setPalette(p);
    EXPECT_EQ(toQColor(0x8000000F), QColor(1, 2, 3));    // button face
    EXPECT_EQ(toQColor(0x80000005), QColor(4, 5, 6));    // window
    EXPECT_EQ(toQColor(0x80000008), QColor(7, 8, 9));    // window text
    EXPECT_EQ(toQColor(0x80000012), QColor(10, 11, 12)); // button text
    EXPECT_EQ(toQColor(0x8000000D), QColor(13, 14, 15)); // highlight
    QApplication::setPalette(saved);
    // Reading again after the restore shows that no earlier answer was kept.
    EXPECT_EQ(toQColor(0x8000000F), saved.color(QPalette::Active, QPalette::Button));
}

TEST(Colors, UnknownSystemIndexesAreBlack) {
    // The low part is the index: 0x19 is 25, 0x1F is 31, 0x100 is 256.
    for (Color c : {Color(0x80000019), Color(0x8000001F), Color(0x80000100)})
        EXPECT_EQ(toQColor(c), QColor(0, 0, 0)) << std::hex << c;
    EXPECT_TRUE(systemColorName(25).isEmpty());
    EXPECT_FALSE(systemColorName(SysButtonFace).isEmpty());
}

} // namespace
