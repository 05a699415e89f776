/*
 * Simulates mouse input by sending Qt events to a top-level window's QWindow, from where Qt passes
 * them on to the widget under the point. The callers update the shared button state first, then
 * deliver() picks the window and sends the event. The window pressed stays the target until no
 * button is down, so a press needs its matching release.
 */
#include "testing.h"

#include "controls.h"
#include "services.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform::testing {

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

void deliver(QEvent::Type type, QPoint screen, Qt::MouseButton button,
             Qt::KeyboardModifiers modifiers) {
    QWidget* window = windowAt(screen);
    // A window never shown may have no QWindow yet; the event is then dropped, though the caller's
    // change to held remains.
    if (!window || !window->windowHandle())
        return;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        grabbing = window;
    const QPointF local = window->mapFromGlobal(QPointF(screen));
    QMouseEvent event(type, local, local, QPointF(screen), button, held, modifiers);
    QCoreApplication::sendEvent(window->windowHandle(), &event);
    // With two buttons down, the first release keeps the window as target and the second lets it
    // go.
    if (held == Qt::NoButton)
        grabbing = nullptr;
}

} // namespace

QPoint screenPoint(const QWidget* element, double xTwips, double yTwips) {
    // At 96 dpi, 150 twips are 10 pixels from the element's top left corner.
    return element->mapToGlobal(QPoint(twipsToPixelsX(xTwips), twipsToPixelsY(yTwips)));
}

QPoint screenPoint(const FormControl& control, double xTwips, double yTwips) {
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
    // Cleared before sending, because a release event's buttons() must not include the released
    // button.
    held &= ~Qt::MouseButtons(button);
    deliver(QEvent::MouseButtonRelease, screen, button, modifiers);
}

void click(QPoint screen, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    mousePress(screen, button, modifiers);
    mouseRelease(screen, button, modifiers);
}

void doubleClick(QPoint screen, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    click(screen, button, modifiers);
    // The second press arrives as a double-click event in place of a plain press, so mousePress()
    // can't be used and held is set here.
    held |= button;
    deliver(QEvent::MouseButtonDblClick, screen, button, modifiers);
    mouseRelease(screen, button, modifiers);
}

} // namespace platform::testing
