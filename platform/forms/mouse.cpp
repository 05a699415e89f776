/*
 * Turns a Qt mouse event into handler arguments, with the caller's position converted to twips.
 */
#include "mouse.h"

#include "twips.h"

#include <QMouseEvent>

namespace platform {

MouseArgs mouseArgs(const QMouseEvent* e, QPointF position) {
    MouseArgs a;
    // A release no longer has its button in buttons(), so press and release use button(). A move
    // has no button of its own and takes the held ones: left and middle together give 5.
    const Qt::MouseButtons buttons =
        e->type() == QEvent::MouseMove ? e->buttons() : Qt::MouseButtons(e->button());
    a.button = static_cast<std::int16_t>((buttons & Qt::LeftButton ? 1 : 0) |
                                         (buttons & Qt::RightButton ? 2 : 0) |
                                         (buttons & Qt::MiddleButton ? 4 : 0));
    const Qt::KeyboardModifiers m = e->modifiers();
    a.shift = static_cast<std::int16_t>((m & Qt::ShiftModifier ? 1 : 0) |
                                        (m & Qt::ControlModifier ? 2 : 0) |
                                        (m & Qt::AltModifier ? 4 : 0));
    a.x = static_cast<float>(pixelsToTwipsX(position.x()));
    a.y = static_cast<float>(pixelsToTwipsY(position.y()));
    return a;
}

} // namespace platform
