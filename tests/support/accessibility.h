#pragma once

// Assistive technology, as far as the tests need it: while an AccessibilityListener lives, Qt
// takes a screen reader to be there (QAccessible::isActive(), which on the offscreen platform
// nothing else turns on) and every accessibility event is recorded instead of going out.
//
//     AccessibilityListener listener;
//     num.setValue(7);
//     EXPECT_EQ(listener.values(&num), (std::vector<QVariant>{7}));

#include <QAccessible>
#include <QObject>
#include <QString>
#include <QVariant>

#include <vector>

class QAccessibleInterface;

namespace testsupport {

class AccessibilityListener {
public:
    AccessibilityListener();
    ~AccessibilityListener();
    AccessibilityListener(const AccessibilityListener&) = delete;
    AccessibilityListener& operator=(const AccessibilityListener&) = delete;

    struct Event {
        QAccessible::Event type;
        QObject* object;
        QVariant value;   // ValueChanged
        QString removed;  // TextUpdated
        QString inserted; // TextUpdated
        QString name;     // the object's accessible name when the event came
    };
    std::vector<Event> events;

    // The events of one object and type.
    std::vector<Event> of(const QObject* object, QAccessible::Event type) const;
    // The values of its ValueChanged events, and the texts of its TextUpdated ones.
    std::vector<QVariant> values(const QObject* object) const;
    QStringList texts(const QObject* object) const;
};

// The interfaces under root, depth first, root itself first: what a screen reader can reach
// from there by walking the children.
std::vector<QAccessibleInterface*> accessibleTree(QAccessibleInterface* root);

} // namespace testsupport
