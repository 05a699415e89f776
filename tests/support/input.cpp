#include "input.h"

#include "platform/forms/controls.h"
#include "platform/forms/twips.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace testsupport {

namespace {

// The window that holds the mouse while a button is down, and the buttons down.
QPointer<QWidget> grabbing;
Qt::MouseButtons held;

QWidget* windowAt(QPoint screen) {
    if (grabbing)
        return grabbing;
    // The topmost visible window under the point: QApplication::topLevelAt knows no stacking
    // on every platform, so prefer the active window when it contains the point.
    if (QWidget* active = QApplication::activeWindow())
        if (active->isVisible() && active->frameGeometry().contains(screen))
            return active;
    return QApplication::topLevelAt(screen);
}

// Sent to the window's native window, as the window system's events arrive there, and not
// through QTest's functions: they run the event loop after each event, which would delete a
// window that the input closed before the test has looked at it.
void deliver(QEvent::Type type, QPoint screen, Qt::MouseButton button,
             Qt::KeyboardModifiers modifiers) {
    QWidget* window = windowAt(screen);
    if (!window || !window->windowHandle())
        return;
    if (type == QEvent::MouseButtonPress)
        grabbing = window;
    const QPointF local = window->mapFromGlobal(QPointF(screen));
    QMouseEvent event(type, local, local, QPointF(screen), button, held, modifiers);
    QCoreApplication::sendEvent(window->windowHandle(), &event);
    if (held == Qt::NoButton)
        grabbing = nullptr;
}

} // namespace

QPoint screenPoint(const QWidget* element, double xTwips, double yTwips) {
    return element->mapToGlobal(
        QPoint(platform::twipsToPixelsX(xTwips), platform::twipsToPixelsY(yTwips)));
}

QPoint screenPoint(const platform::FormControl& control, double xTwips, double yTwips) {
    return screenPoint(control.widget(), xTwips, yTwips);
}

void mouseMove(QPoint screen) {
    deliver(QEvent::MouseMove, screen, Qt::NoButton, Qt::NoModifier);
}

void mousePress(QPoint screen, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    held |= button;
    deliver(QEvent::MouseButtonPress, screen, button, modifiers);
}

void mouseRelease(QPoint screen, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    held &= ~Qt::MouseButtons(button);
    deliver(QEvent::MouseButtonRelease, screen, button, modifiers);
}

void click(QPoint screen, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    mousePress(screen, button, modifiers);
    mouseRelease(screen, button, modifiers);
}

void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    QMouseEvent e(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, modifiers);
    QApplication::sendEvent(widget, &e);
}

} // namespace testsupport
