// The arguments of MouseDown, MouseMove and MouseUp as every element of a window gets them: the
// button that went down or up (the buttons held while the mouse moves), the shift keys, and the
// place in twips.
#include "platform/forms/mouse.h"

#include "support/fixtures.h"

#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

TEST(MouseArgs, ButtonAndShiftBitsAndThePlaceInTwips) {
    testsupport::FixedDpi dpi(144); // 10 twips a pixel
    struct Case {
        const char* what;
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        std::int16_t bits;
        std::int16_t shift;
    };
    const Case cases[] = {
        {"left down", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {}, 1, 0},
        {"right down, others held", QEvent::MouseButtonPress, Qt::RightButton,
         Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, 2, 3},
        {"middle up", QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, Qt::AltModifier,
         4, 4},
        {"a move: the buttons held", QEvent::MouseMove, Qt::NoButton,
         Qt::LeftButton | Qt::RightButton | Qt::MiddleButton,
         Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 7, 7},
        {"a move with none", QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {}, 0, 0},
        {"a button of no bit", QEvent::MouseButtonPress, Qt::BackButton, Qt::BackButton,
         Qt::MetaModifier, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QMouseEvent e(c.type, QPointF(3, 4), QPointF(103, 104), c.button, c.buttons,
                            c.modifiers);
        const platform::MouseArgs a = platform::mouseArgs(&e, QPointF(2.5, 7));
        EXPECT_EQ(a.button, c.bits);
        EXPECT_EQ(a.shift, c.shift);
        // The position given, not the event's own: the element's, which need not be the widget.
        EXPECT_FLOAT_EQ(a.x, 25);
        EXPECT_FLOAT_EQ(a.y, 70);
    }
}

} // namespace
