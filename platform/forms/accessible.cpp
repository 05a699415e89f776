#include "accessible.h"

#include "platform/component/control.h"

#include <QAccessible>
#include <QWidget>

namespace platform {

namespace {

QAccessibleInterface* fromControl(const QString&, QObject* object) {
    // Qt asks once for each class of the object's, most derived first.
    auto* control = dynamic_cast<Control*>(object);
    if (!control || control->widget() != object)
        return nullptr;
    return control->makeAccessible();
}

} // namespace

void installAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(&fromControl);
        return true;
    }();
    (void)installed;
}

} // namespace platform
