#include "accessible.h"

#include "form.h"
#include "platform/component/control.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace platform {

namespace {

// A window that is read as it opens. Qt's bridge announces a window by its accessible name when
// it is activated, and a screen reader reads a dialog's description with it (a plain container
// is read by its name alone); the name is the accessible name or else the title, as for any
// widget, and a change of either is sent by QWidget itself.
class AnnouncedFormAccessible : public QAccessibleWidget {
public:
    explicit AnnouncedFormAccessible(Form* form) : QAccessibleWidget(form, QAccessible::Dialog) {}
};

QAccessibleInterface* fromObject(const QString&, QObject* object) {
    if (auto* form = qobject_cast<Form*>(object))
        return form->isAnnounced() ? new AnnouncedFormAccessible(form) : nullptr;
    // Qt asks once for each class of the object's, most derived first.
    auto* control = dynamic_cast<Control*>(object);
    if (!control || control->widget() != object)
        return nullptr;
    return control->makeAccessible();
}

} // namespace

void installAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(&fromObject);
        return true;
    }();
    (void)installed;
}

} // namespace platform
