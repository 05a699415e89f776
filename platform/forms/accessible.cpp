#include "accessible.h"

#include "form.h"
#include "platform/component/control.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QCoreApplication>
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

// The notification of an announced form's change: an object of the form's, no widget, so that
// it takes no keyboard and no place on the screen.
class FormNotice : public QObject {
public:
    explicit FormNotice(Form* form) : QObject(form) {}
    Form* form() const { return static_cast<Form*>(parent()); }
};

class FormNoticeAccessible : public QAccessibleObject {
public:
    explicit FormNoticeAccessible(FormNotice* notice) : QAccessibleObject(notice) {}

    // The application's, as a desktop notification is: a screen reader that read the form as
    // the notification's context would say its text twice.
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return notice()->form()->accessibleName();
        case QAccessible::Description:
            return notice()->form()->accessibleDescription();
        default:
            return {};
        }
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }

private:
    FormNotice* notice() const { return static_cast<FormNotice*>(object()); }
};

QAccessibleInterface* fromObject(const QString&, QObject* object) {
    if (auto* notice = dynamic_cast<FormNotice*>(object))
        return new FormNoticeAccessible(notice);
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

void notifyAnnouncementChanged(Form& form) {
    if (!form.isVisible() || !QAccessible::isActive())
        return;
    FormNotice* notice = nullptr;
    for (QObject* child : form.children())
        if ((notice = dynamic_cast<FormNotice*>(child)))
            break;
    if (!notice)
        notice = new FormNotice(&form);
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace platform
