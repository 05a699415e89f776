/*
 * Presents a control to assistive technology as a single read-only text object and reports changes
 * of that text. The object keeps no text of its own: queries for name, value or characters go back
 * to the control, so an answer reflects it at that moment. Only the role is taken once, when the
 * object is made.
 */
#include "accessible.h"

#include "surface.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace sevlit {

namespace {

// A control as one object: a label whose text is what it shows; its digits are no children of
// its.
class ControlAccessible : public QAccessibleWidget, public ShownTextInterface {
public:
    ControlAccessible(SurfaceControl* control, QAccessible::Role role)
        : QAccessibleWidget(control, role) {}

    SurfaceControl* control() const { return static_cast<SurfaceControl*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The caller gets a bare void pointer, so the cast must select the text base first; this
        // unconverted could be the wrong address.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    using ShownTextInterface::text;
    // A name or description set on the widget wins; when it is empty, the control's face gives the
    // name and its progId the description.
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            if (const QString name = widget()->accessibleName(); !name.isEmpty())
                return name;
            return control()->accessibleFace().name;
        case QAccessible::Value:
            return control()->shownText();
        case QAccessible::Description:
            if (const QString d = widget()->accessibleDescription(); !d.isEmpty())
                return d;
            return control()->classInfo().progId;
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

protected:
    QString shown() const override { return control()->shownText(); }
};

} // namespace

QAccessibleInterface* makeControlAccessible(SurfaceControl* control) {
    return new ControlAccessible(control, control->accessibleFace().role);
}

void announceShown(SurfaceControl* control, const QString& before, const QString& after) {
    if (before == after || !control->announcesChanges())
        return;
    // Offset 0 with both whole texts reports a full replacement: 19 to 20 removes "19" and inserts
    // "20".
    QAccessibleTextUpdateEvent text(control, 0, before, after);
    QAccessible::updateAccessibility(&text);
}

} // namespace sevlit
