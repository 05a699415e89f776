#pragma once

// Mouse input for tests.
//
// By screen point, as the window system delivers it: to the window under the point (or to the
// one that holds the mouse while a button is down), and there through Qt's own delivery, which
// finds the widget under the point, holds the mouse for the widget that took the press, and
// passes an event that a widget leaves on to its parents. Positions are screen points in
// device-independent pixels; screenPoint() finds one from a place in twips on an element.
//
//     using namespace testsupport;
//     click(screenPoint(form.control("Text1"), 100, 100));     // a click 100 twips in
//     const QPoint p = screenPoint(&form, 30, 30);             // the form's background
//     mousePress(p);
//     mouseMove(p + QPoint(40, 25));
//     mouseRelease(p + QPoint(40, 25));                        // a drag of the window
//
// To one widget: QTest's mouse functions where a press, release or double click is all there is
// to it; sendMouse() with every field of the event as given, for the button states that no real
// mouse makes (a release of a button that is not down) and for moves over widgets on no screen.

#include <QEvent>
#include <QPoint>
#include <Qt>

class QWidget;

namespace platform {
class FormControl;
}

namespace testsupport {

// The screen point x, y twips right of and below the element's top-left corner.
QPoint screenPoint(const QWidget* element, double xTwips, double yTwips);
QPoint screenPoint(const platform::FormControl& control, double xTwips, double yTwips);

void mouseMove(QPoint screen);
void mousePress(QPoint screen, Qt::MouseButton button = Qt::LeftButton,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void mouseRelease(QPoint screen, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Press and release at one point.
void click(QPoint screen, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// One mouse event straight to a widget, at a point in its own pixels.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {});

} // namespace testsupport
