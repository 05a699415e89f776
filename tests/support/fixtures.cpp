#include "fixtures.h"
#include "platform/forms/testing.h"
#include "platform/forms/twips.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace platform {
// In Variant's own namespace because GoogleTest finds PrintTo() by argument-dependent lookup.
void PrintTo(const Variant& v, std::ostream* os) {
    *os << v.describe().toStdString();
}
} // namespace platform

namespace testsupport {

MessageRecorder::MessageRecorder(Keeping keeping) : keeping_(keeping) {
    platform::testing::setMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
        ++count;
        last = r;
        if (keeping_ == KeepAll)
            requests.push_back(r);
        if (whileShown)
            whileShown(r);
    });
}

MessageRecorder::~MessageRecorder() {
    platform::testing::setMessageBoxHandler(nullptr);
}

QStringList MessageRecorder::prompts() const {
    QStringList p;
    for (const auto& r : requests)
        p << r.prompt;
    return p;
}

EndCatcher::EndCatcher() {
    platform::testing::setEndHandler([this] { ++ends; });
}

EndCatcher::~EndCatcher() {
    platform::testing::setEndHandler(nullptr);
    platform::testing::resetEnd();
}

BeepCounter::BeepCounter() {
    platform::testing::setBeepHandler([this] { ++count; });
}

BeepCounter::~BeepCounter() {
    platform::testing::setBeepHandler(nullptr);
}

FixedDpi::FixedDpi(double dpi) {
    platform::setLogicalDpiOverride(dpi);
}

FixedDpi::~FixedDpi() {
    platform::setLogicalDpiOverride(0);
}

void RecordingSite::propertyChanged(const QString& name) {
    changes << name;
}

void RecordingSite::event(std::int32_t id, std::span<platform::Variant> args) {
    // The arguments are copied before onEvent runs, so the record keeps them as they came in.
    events.push_back({id, {args.begin(), args.end()}});
    if (onEvent)
        onEvent(id, args);
}

std::vector<std::int32_t> RecordingSite::eventIds() const {
    std::vector<std::int32_t> ids;
    for (const auto& e : events)
        ids.push_back(e.id);
    return ids;
}

long RecordingSite::count(std::int32_t eventId) const {
    return std::count_if(events.begin(), events.end(),
                         [eventId](const RecordedEvent& e) { return e.id == eventId; });
}

void RecordingSite::clear() {
    changes.clear();
    events.clear();
}

void closeNextModal(ClosedModal& closed, int attempts) {
    // Call this before opening the box: the timer fires inside the box's own event loop. With 500
    // attempts it looks 501 times, 10 ms apart, so for about 5 seconds. closed is held by
    // reference and must live that long.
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
        // Read before close(), which may delete the widget.
        closed.seen = true;
        closed.title = w->windowTitle();
        closed.hadParent = w->parentWidget() != nullptr;
        closed.modal = w->isModal();
        w->close();
    });
}

} // namespace testsupport
