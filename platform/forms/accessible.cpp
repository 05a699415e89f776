#include "accessible.h"

#include <QAccessible>
#include <QObject>

namespace platform {

AccessibleSource::~AccessibleSource() = default;

namespace {

QAccessibleInterface* fromSource(const QString&, QObject* object) {
    // Qt asks once for each class of the object's, most derived first.
    if (auto* source = dynamic_cast<AccessibleSource*>(object))
        return source->makeAccessible();
    return nullptr;
}

} // namespace

void installAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(&fromSource);
        return true;
    }();
    (void)installed;
}

} // namespace platform
