#pragma once

// The library's pictures: the toolbox pictures of the four controls (bitmap files compiled in as
// Qt resources) and the about box's icon (drawn here, in the 16 colours of the classic palette).

#include "sevlit/export.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

namespace sevlit {

// Resource numbers of the toolbox pictures.
enum ToolboxPicture : int {
    PunctPicture = 30000, // a purple semicolon
    NumPicture = 30001,   // 99 in teal segments
    SecPicture = 30002,   // 1:00 in magenta segments
    IndPicture = 30003,   // the digit 8 in blue segments
};

// Every toolbox picture is a 24-bit bitmap of this size, its figure on this light grey.
inline constexpr int ToolboxPictureWidth = 16;
inline constexpr int ToolboxPictureHeight = 15;
inline constexpr QRgb ToolboxBackground = 0xFFC0C0C0;

// The Qt resource path of a toolbox picture (":/sevlit/toolbox/num.bmp"), empty for a number that
// is none of the four.
SEVLIT_WIDGETS_EXPORT QString toolboxPicturePath(int resource);
// The picture itself; a null image for an unknown number.
SEVLIT_WIDGETS_EXPORT QImage toolboxPicture(int resource);

// The about box's icon, a hand in a black sleeve holding a tray with a box on it: 32 x 32 and
// 16 x 16 (size 32 or 16; anything else gives a null image), each pixel one of iconPalette() or
// transparent.
SEVLIT_WIDGETS_EXPORT QImage aboutIconImage(int size);
QIcon aboutIcon();
// The 16 colours of the classic palette, opaque.
SEVLIT_WIDGETS_EXPORT const QList<QRgb>& iconPalette();

} // namespace sevlit
