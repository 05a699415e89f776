#pragma once

// What the tests of the control library share: a host's site that records, a message box that
// records, mouse input and the closing of modal boxes.

#include "platform/component/control.h"
#include "platform/forms/services.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace platform {
// For the messages of failed checks.
inline void PrintTo(const Variant& v, std::ostream* os) {
    *os << v.describe().toStdString();
}
} // namespace platform

namespace sevlittest {

struct RecordedEvent {
    std::int32_t id;
    std::vector<platform::Variant> args;
};

// A host's site: records notifications and events; onEvent may change the arguments.
class RecordingSite : public platform::Site {
public:
    QStringList changes;
    std::vector<RecordedEvent> events;
    std::function<void(std::int32_t, std::span<platform::Variant>)> onEvent;

    void propertyChanged(const QString& name) override { changes << name; }
    void event(std::int32_t id, std::span<platform::Variant> args) override {
        events.push_back({id, {args.begin(), args.end()}});
        if (onEvent)
            onEvent(id, args);
    }
    std::vector<std::int32_t> eventIds() const {
        std::vector<std::int32_t> ids;
        for (const auto& e : events)
            ids.push_back(e.id);
        return ids;
    }
    void clear() {
        changes.clear();
        events.clear();
    }
};

// Answers every message box while it lives, keeping what was asked.
class MessageRecorder {
public:
    MessageRecorder() {
        platform::testing::setMessageBoxHandler(
            [this](const platform::MessageBoxRequest& r) { requests.push_back(r); });
    }
    ~MessageRecorder() { platform::testing::setMessageBoxHandler(nullptr); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QStringList prompts() const {
        QStringList p;
        for (const auto& r : requests)
            p << r.prompt;
        return p;
    }
    std::vector<platform::MessageBoxRequest> requests;
};

// Twips and pixels in a fixed ratio for the tests: 10 twips a pixel.
class FixedDpi {
public:
    FixedDpi() { platform::setLogicalDpiOverride(144); }
    ~FixedDpi() { platform::setLogicalDpiOverride(0); }
    FixedDpi(const FixedDpi&) = delete;
    FixedDpi& operator=(const FixedDpi&) = delete;
};

inline void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {}) {
    QMouseEvent e(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, modifiers);
    QApplication::sendEvent(widget, &e);
}

inline void click(QWidget* widget, QPoint at) {
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// What a modal box looked like when it was closed.
struct ClosedModal {
    bool seen = false;
    QString title;
    bool hadParent = false;
    bool modal = false;
};

// Closes the next modal box once it is up (the active modal widget, or failing that any shown
// dialog), so that a call that opens one returns.
inline void closeNextModal(ClosedModal& closed, int attempts = 500) {
    QTimer::singleShot(10, [&closed, attempts] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            for (QWidget* top : QApplication::topLevelWidgets())
                if (qobject_cast<QDialog*>(top) && top->isVisible())
                    w = top;
        if (!w) {
            if (attempts > 0)
                closeNextModal(closed, attempts - 1);
            return;
        }
        closed.seen = true;
        closed.title = w->windowTitle();
        closed.hadParent = w->parentWidget() != nullptr;
        closed.modal = w->isModal();
        w->close();
    });
}

} // namespace sevlittest
