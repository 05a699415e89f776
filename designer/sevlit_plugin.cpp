#include "sevlit_plugin.h"

#include "sevlit/digit.h"
#include "sevlit/number.h"
#include "sevlit/punct.h"
#include "sevlit/stopwatch.h"

#include "platform/component/typeinfo.h"

#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QPointer>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerPropertyEditorInterface>

namespace sevlitdesigner {

namespace {

// Designer's property editor writes a text property at every keystroke, and a control checks
// Punct's Entries and Sec's StartTime at every write: the refusal would come at the first
// keystroke and take the rest of the typing. Here they are checked as any Qt widget's text is,
// once the edit is committed (Return, or the editor losing the focus): while the property
// editor's line edit holds the focus and the text written, for the control it edits, the
// control holds the text; once that edit is finished the text goes through the control's
// checks, once, and if the control took another text in its place (the dash, "00:00:00"),
// Designer's editor and undo stack are given that one.
class TypedText : public QObject {
public:
    TypedText(QDesignerFormEditorInterface* core, sevlit::SurfaceControl* control)
        : QObject(control), core_(core), control_(control) {
        control->setTypedTextHold(
            [this](const char* property, const QString& text) { return hold(property, text); });
    }

private:
    bool hold(const char*, const QString& text) {
        QDesignerPropertyEditorInterface* editor = core_->propertyEditor();
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor || !line || editor->object() != control_ || !editor->isAncestorOf(line) ||
            line->text() != text)
            return false;
        if (line != line_) {
            disconnect(finished_);
            disconnect(gone_);
            line_ = line;
            // After the focus change or the editor's end has run its course: the check may
            // bring up a modal box.
            finished_ = connect(line, &QLineEdit::editingFinished, this, &TypedText::commitSoon);
            gone_ = connect(line, &QObject::destroyed, this, &TypedText::commitSoon);
        }
        return true;
    }

    void commitSoon() { QMetaObject::invokeMethod(this, &TypedText::commit, Qt::QueuedConnection); }

    void commit() {
        const char* property = control_->heldTextProperty();
        if (!property)
            return;
        const QString typed = control_->property(property).toString();
        // The control's notification may reach code that destroys it, and this with it.
        const QPointer<sevlit::SurfaceControl> control(control_);
        control_->commitTypedText();
        if (!control)
            return;
        const QVariant held = control->property(property);
        if (held.toString() == typed)
            return;
        if (QDesignerFormWindowInterface* form =
                QDesignerFormWindowInterface::findFormWindow(control.data()))
            form->cursor()->setWidgetProperty(control, QString::fromLatin1(property), held);
        else if (QDesignerPropertyEditorInterface* editor = core_->propertyEditor();
                 editor && editor->object() == control.data())
            editor->setPropertyValue(QString::fromLatin1(property), held);
    }

    QDesignerFormEditorInterface* core_;
    sevlit::SurfaceControl* control_; // the parent
    QPointer<QLineEdit> line_;
    QMetaObject::Connection finished_;
    QMetaObject::Connection gone_;
};

template <class T> QWidget* createControl(QWidget* parent) {
    // Designer and QUiLoader are the control's host here: like any host they let it initialise
    // its properties and show it when it is made, so that it stands in the form as it will be
    // shown (a Num's row built from its Max). Then, as with no host at all, it runs its Show
    // whenever it is shown, so that what the form's Qt properties set is in place (a
    // stopwatch's counters take its start time).
    auto* control = new T(parent);
    control->initProperties();
    control->onShow();
    return control;
}

template <class T> ControlKind kindOf(const char* includeFile) {
    return {QString::fromLatin1(T::staticMetaObject.className()), QString::fromLatin1(includeFile),
            &T::info(), &createControl<T>};
}

} // namespace

ControlWidget::ControlWidget(ControlKind kind, QObject* parent)
    : QObject(parent), kind_(std::move(kind)) {}

QString ControlWidget::group() const {
    return QStringLiteral("Sevlit");
}

QString ControlWidget::toolTip() const {
    return kind_.info->progId;
}

QString ControlWidget::whatsThis() const {
    QStringList properties;
    for (const platform::MemberInfo& m : kind_.info->members)
        if (m.kind != platform::MemberKind::Method)
            properties << m.name;
    return QStringLiteral("%1 (%2): %3")
        .arg(kind_.info->progId, kind_.info->clsid.toString(),
             properties.join(QStringLiteral(", ")));
}

QIcon ControlWidget::icon() const {
    return QIcon(kind_.info->toolboxResourcePath);
}

void ControlWidget::initialize(QDesignerFormEditorInterface* core) {
    core_ = core;
    initialized_ = true;
}

QWidget* ControlWidget::createWidget(QWidget* parent) {
    QWidget* widget = kind_.create(parent);
    if (auto* control = qobject_cast<sevlit::SurfaceControl*>(widget); control && core_)
        new TypedText(core_, control);
    return widget;
}

QString ControlWidget::domXml() const {
    // The object name is the class name with a number, as a host names a new control: Num1.
    return QStringLiteral("<ui language=\"c++\">\n"
                          " <widget class=\"%1\" name=\"%2\"/>\n"
                          "</ui>\n")
        .arg(kind_.className, kind_.info->name + QStringLiteral("1"));
}

SevlitWidgets::SevlitWidgets(QObject* parent) : QObject(parent) {
    for (ControlKind k :
         {kindOf<sevlit::Ind>("sevlit/digit.h"), kindOf<sevlit::Num>("sevlit/number.h"),
          kindOf<sevlit::Punct>("sevlit/punct.h"), kindOf<sevlit::Sec>("sevlit/stopwatch.h")})
        widgets_.append(new ControlWidget(std::move(k), this));
}

} // namespace sevlitdesigner
