#include "eventloop.h"

#include "form.h"
#include "live_timers.h"
#include "testing.h"
#include "window_system.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace platform {

// ---- The end of the program

namespace {
bool ended = false;
std::function<void()> endHandler;
} // namespace

bool programEnded() {
    return ended;
}

void endProgram() {
    if (ended)
        return;
    ended = true;
    detail::disableAllTimers();
    closeAllForms();
    // Whatever else is open (a message box, a property sheet) closes too; their nested event
    // loops end with the application's.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->hide();
    if (endHandler) {
        endHandler();
        return;
    }
    QCoreApplication::exit(0);
    // Not yet inside exec() (the end came during start-up): exec() then returns at once.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

// ---- Letting events run

namespace {
// On a real display a shrinking window must be drawn frame by frame: doEvents paces itself to
// at least this much since the previous call when a window's geometry changed in between.
constexpr int framePacingMs = 3;

bool hasDisplayToPace() {
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

QHash<const QWidget*, QRect>& lastGeometries() {
    static QHash<const QWidget*, QRect> g;
    return g;
}

bool topLevelGeometryChanged() {
    bool changed = false;
    QHash<const QWidget*, QRect> now;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        const QRect r = w->frameGeometry();
        now.insert(w, r);
        const auto it = lastGeometries().constFind(w);
        if (it == lastGeometries().constEnd() || *it != r)
            changed = true;
    }
    lastGeometries() = std::move(now);
    return changed;
}
} // namespace

void doEvents() {
    if (ended)
        return;
    static QElapsedTimer sincePrevious;
    windowsystem::flush();
    const bool changed = topLevelGeometryChanged();
    if (changed && hasDisplayToPace() && sincePrevious.isValid()) {
        const qint64 left = framePacingMs - sincePrevious.elapsed();
        if (left > 0) {
            QEventLoop wait;
            QTimer::singleShot(static_cast<int>(left), Qt::PreciseTimer, &wait, &QEventLoop::quit);
            wait.exec();
        }
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    windowsystem::flush();
    sincePrevious.start();
}

namespace testing {
void setEndHandler(std::function<void()> handler) {
    endHandler = std::move(handler);
}
void resetEnd() {
    ended = false;
}
} // namespace testing

} // namespace platform
