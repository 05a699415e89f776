#include "sevlit_plugin.h"

#include "sevlit/digit.h"
#include "sevlit/number.h"
#include "sevlit/punct.h"
#include "sevlit/stopwatch.h"

#include "platform/component/typeinfo.h"

#include <QIcon>

namespace sevlitdesigner {

namespace {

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

QWidget* ControlWidget::createWidget(QWidget* parent) {
    return kind_.create(parent);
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
