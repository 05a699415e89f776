#pragma once

#include <QIcon>
#include <QImage>

// The viewer's pictures, drawn by code.
namespace pictures {

// 32 x 32, opaque: a dark red clipboard with its clip at the top, holding a white sheet with grey
// lines of text, with a grey shadow, on white. The main window's icon; drawn anew, as sharply, at
// the other sizes of the desktop's icons.
QImage clipboardImage(int size = 32);
QIcon clipboardIcon();

} // namespace pictures
