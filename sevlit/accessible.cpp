#include "accessible.h"

#include "surface.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace sevlit {

namespace {

// A control as one object: what it shows is its value, its digits are no children of its.
class ControlAccessible : public QAccessibleWidget {
public:
    ControlAccessible(SurfaceControl* control, QAccessible::Role role)
        : QAccessibleWidget(control, role) {}

    SurfaceControl* control() const { return static_cast<SurfaceControl*>(widget()); }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            if (const QString name = widget()->accessibleName(); !name.isEmpty())
                return name;
            return defaultName();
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
    QString defaultName() const {
        return control()->accessibleFace().namedByShown ? control()->shownText() : QString();
    }
};

// Ind and Num: a number, with its range.
class NumberAccessible : public ControlAccessible, public QAccessibleValueInterface {
public:
    using ControlAccessible::ControlAccessible;

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return ControlAccessible::interface_cast(t);
    }
    QVariant currentValue() const override { return control()->shownText().toInt(); }
    void setCurrentValue(const QVariant&) override {} // an indicator: read only
    QVariant maximumValue() const override { return control()->accessibleFace().max; }
    QVariant minimumValue() const override { return control()->accessibleFace().min; }
    QVariant minimumStepSize() const override { return 1; }
};

// Sec and Punct: a text that cannot be edited or selected.
class TextAccessible : public ControlAccessible, public QAccessibleTextInterface {
public:
    using ControlAccessible::ControlAccessible;

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return ControlAccessible::interface_cast(t);
    }
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        return control()->shownText().mid(startOffset, endOffset - startOffset);
    }
    using ControlAccessible::text;
    int characterCount() const override { return static_cast<int>(control()->shownText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
};

} // namespace

QAccessibleInterface* makeControlAccessible(SurfaceControl* control) {
    const SurfaceControl::AccessibleFace face = control->accessibleFace();
    if (face.number)
        return new NumberAccessible(control, face.role);
    return new TextAccessible(control, face.role);
}

void announceShown(SurfaceControl* control, const QString& before, const QString& after) {
    if (before == after)
        return;
    const SurfaceControl::AccessibleFace face = control->accessibleFace();
    if (!face.number) {
        QAccessibleTextUpdateEvent text(control, 0, before, after);
        QAccessible::updateAccessibility(&text);
        if (face.namedByShown && control->accessibleName().isEmpty()) {
            QAccessibleEvent name(control, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&name);
        }
        return;
    }
    QAccessibleValueChangeEvent value(control, after.toInt());
    QAccessible::updateAccessibility(&value);
}

} // namespace sevlit
