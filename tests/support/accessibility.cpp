/*
 * Routes Qt's accessibility events into the listener that is alive. Its constructor installs a
 * process-wide update handler and switches the platform's accessibility on; the handler copies
 * what it needs from each event into the listener's list, and the queries filter that list by
 * object and type. The handler is a plain function with no context argument, so it reaches the
 * listener through a file-wide pointer. That pointer holds one listener, so their lifetimes must
 * not overlap.
 */
#include "accessibility.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <QStringList>

#include <functional>

namespace testsupport {

namespace {

AccessibilityListener* listening = nullptr;

QPlatformAccessibility* platformAccessibility() {
    // There is no integration before a QGuiApplication exists, and callers then skip the
    // switching.
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    return integration ? integration->accessibility() : nullptr;
}

// The casts rest on the event's type. The object is kept as a bare pointer, which of() only
// compares, so an entry may outlast its object.
void record(QAccessibleEvent* event) {
    if (!listening)
        return;
    AccessibilityListener::Event e{event->type(), event->object(), {}, {}, {}, {}};
    if (event->type() == QAccessible::ValueChanged)
        e.value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    if (event->type() == QAccessible::TextUpdated) {
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        e.removed = update->textRemoved();
        e.inserted = update->textInserted();
    }
    if (QAccessibleInterface* iface = event->accessibleInterface())
        e.name = iface->text(QAccessible::Name);
    listening->events.push_back(e);
}

} // namespace

AccessibilityListener::AccessibilityListener() {
    // Set before activation, so that events raised by switching on are already recorded.
    listening = this;
    QAccessible::installUpdateHandler(&record);
    if (QPlatformAccessibility* a = platformAccessibility())
        a->setActive(true);
}

AccessibilityListener::~AccessibilityListener() {
    if (QPlatformAccessibility* a = platformAccessibility())
        a->setActive(false);
    QAccessible::installUpdateHandler(nullptr);
    listening = nullptr;
}

std::vector<AccessibilityListener::Event> AccessibilityListener::of(const QObject* object,
                                                                    QAccessible::Event type) const {
    std::vector<Event> found;
    for (const Event& e : events)
        if (e.object == object && e.type == type)
            found.push_back(e);
    return found;
}

std::vector<QVariant> AccessibilityListener::values(const QObject* object) const {
    std::vector<QVariant> found;
    for (const Event& e : of(object, QAccessible::ValueChanged))
        found.push_back(e.value);
    return found;
}

QStringList AccessibilityListener::texts(const QObject* object) const {
    QStringList found;
    for (const Event& e : of(object, QAccessible::TextUpdated))
        found << e.inserted;
    return found;
}

std::vector<QAccessibleInterface*> accessibleTree(QAccessibleInterface* root) {
    std::vector<QAccessibleInterface*> all;
    // A std::function, because the lambda has to call itself by name. A root with children A and
    // B, where A has a child C, gives root, A, C, B.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* i) {
        if (!i)
            return;
        all.push_back(i);
        for (int c = 0; c < i->childCount(); ++c)
            walk(i->child(c));
    };
    walk(root);
    return all;
}

} // namespace testsupport
