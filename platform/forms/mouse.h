#pragma once

// The arguments of MouseDown, MouseMove and MouseUp, made from a Qt mouse event: the one place
// where the button and shift bits are computed.

#include "platform/component/control.h"
#include "platform/export.h"

#include <QPointF>

class QMouseEvent;

namespace platform {

// Button: the button that went down or up (1 left, 2 right, 4 middle), or while the mouse moves
// the buttons held; Shift: 1 Shift, 2 Ctrl, 4 Alt; X and Y: position (pixels in the element
// under the mouse) in twips.
PLATFORM_EXPORT MouseArgs mouseArgs(const QMouseEvent* event, QPointF position);

} // namespace platform
