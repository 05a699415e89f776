#pragma once

// Mouse input for tests, delivered as the window system delivers it: to the window under the
// point, there to the widget under it (or to the one that holds the mouse while a button is
// down), and on to its parents when a widget leaves it. Positions are screen points in
// device-independent pixels; screenPoint() finds one from a place in twips on an element.
//
//     using namespace platform::testing;
//     click(screenPoint(form.control("Text1"), 100, 100));     // a click 100 twips in
//     const QPoint p = screenPoint(&form, 30, 30);             // the form's background
//     mousePress(p);
//     mouseMove(p + QPoint(40, 25));
//     mouseRelease(p + QPoint(40, 25));                        // a drag of the window
//
// The other hooks (message boxes, the beep, the end of the program) are in services.h.

#include <QPoint>
#include <Qt>

class QWidget;

namespace platform {
class FormControl;
}

namespace platform::testing {

// The screen point x, y twips right of and below the element's top-left corner.
QPoint screenPoint(const QWidget* element, double xTwips, double yTwips);
QPoint screenPoint(const FormControl& control, double xTwips, double yTwips);

void mouseMove(QPoint screen);
void mousePress(QPoint screen, Qt::MouseButton button = Qt::LeftButton,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void mouseRelease(QPoint screen, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Press and release at one point.
void click(QPoint screen, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Press, release, the second press as a double click, release.
void doubleClick(QPoint screen, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace platform::testing
