/*
 * Carries calls from a host into an object and notifications from a control back to its site. get,
 * setChecked and call look the member up in the class table, choose between property and method,
 * and only then reach the object's virtual functions; a refusal is thrown as an Error. In the
 * other direction, a control's events go to its site, or nowhere while none is set. Since a
 * handler may destroy the control, the watches share one list through which the control's
 * destructor reaches them.
 */
#include "dispatch.h"

#include "control.h"
#include "error.h"

#include <vector>

namespace platform {

Dispatch::~Dispatch() = default;
Site::~Site() = default;

namespace {
// The watches that are alive, innermost last: few (as many as handlers run inside each other),
// and kept apart from the controls, whose layout stays as it was.
std::vector<Control::Watch*>& liveWatches() {
    static std::vector<Control::Watch*> watches;
    return watches;
}
} // namespace

Control::Watch::Watch(Control& control) : control_(&control) {
    liveWatches().push_back(this);
}

Control::Watch::~Watch() {
    std::vector<Watch*>& live = liveWatches();
    // Nested watches end in reverse order, so the last entry is normally this one; the search
    // covers a watch that ends out of turn.
    if (!live.empty() && live.back() == this)
        live.pop_back();
    else
        std::erase(live, this);
}

Control::~Control() {
    // Several watches may hold the same control, so the loop runs to the end. Entries stay listed
    // until their own destructors remove them. This runs after the derived destructor, during
    // which alive() is still true.
    for (Watch* w : liveWatches())
        if (w->control_ == this)
            w->control_ = nullptr;
}

const MemberInfo& Dispatch::memberFor(std::int32_t id) const {
    const ClassInfo& info = classInfo();
    if (const MemberInfo* m = info.member(id))
        return *m;
    throw Error(Error::Code::UnknownMember,
                QStringLiteral("у объекта %1 нет свойства или метода с номером %2")
                    .arg(info.progId.isEmpty() ? info.name : info.progId, memberIdText(id)));
}

Variant Dispatch::get(std::int32_t id) {
    const MemberInfo& m = memberFor(id);
    // Reading a method by id calls it without arguments, the counterpart of call() reading a
    // property.
    if (m.kind == MemberKind::Method)
        return invokeMethod(id, {});
    return getProperty(id);
}

void Dispatch::setChecked(std::int32_t id, const Variant& value) {
    const MemberInfo* found = classInfo().member(id);
    // With no member found, memberFor is called for its UnknownMember error.
    const MemberInfo& m = found ? *found : memberFor(id);
    // Users read these (the container's property list, a property page), in Russian as the rest
    // of the interface, with the property and the value that was not written.
    if (m.kind == MemberKind::Method)
        throw Error(Error::Code::ReadOnly,
                    QStringLiteral("%1 объекта %2 — метод: его вызывают, а не записывают (%3 не "
                                   "записано)")
                        .arg(m.name, classInfo().name, value.describe()));
    if (m.kind != MemberKind::Property)
        throw Error(Error::Code::ReadOnly,
                    QStringLiteral("%1 объекта %2 только для чтения: %3 не записано")
                        .arg(m.name, classInfo().name, value.describe()));
    // set() handles this case itself when lastMember gives it the member; otherwise the value
    // arrives here with its type already right.
    if (value.type() == m.type) {
        setProperty(id, value);
        return;
    }
    // Converted before setProperty is called, so a refused value leaves the object untouched.
    // setProperty stays outside the try: its own errors pass on unchanged.
    Variant converted;
    try {
        converted = value.convertedTo(m.type);
    } catch (const Error& e) {
        // The caller learns which property refused the value.
        throw Error(e.code(),
                    QStringLiteral("%1 объекта %2: %3").arg(m.name, classInfo().name, e.message()));
    }
    setProperty(id, converted);
}

Variant Dispatch::call(std::int32_t id, std::span<Variant> args) {
    const MemberInfo& m = memberFor(id);
    if (m.kind != MemberKind::Method) {
        // Without arguments, calling a property simply reads it.
        if (!args.empty())
            throw Error(Error::Code::WrongArguments,
                        QStringLiteral("%1 объекта %2 — свойство, а не метод")
                            .arg(m.name, classInfo().name));
        return getProperty(id);
    }
    return invokeMethod(id, args);
}

std::int32_t Dispatch::idOfName(QStringView name) const {
    const ClassInfo& info = classInfo();
    if (const MemberInfo* m = info.member(name))
        return m->id;
    throw Error(Error::Code::UnknownMember,
                QStringLiteral("у объекта %1 нет свойства или метода %2")
                    .arg(info.progId.isEmpty() ? info.name : info.progId, name));
}

// Reached when the class table lists a method but the class does not override invokeMethod.
Variant Dispatch::invokeMethod(std::int32_t id, std::span<Variant>) {
    throw Error(Error::Code::UnknownMember, QStringLiteral("у объекта %1 нет метода с номером %2")
                                                .arg(classInfo().name, memberIdText(id)));
}

void Control::propertyChanged(const QString& name) {
    if (site_)
        site_->propertyChanged(name);
}

void Control::raiseEvent(std::int32_t id, std::span<Variant> args) {
    if (site_)
        site_->event(id, args);
}

void Control::raiseMouseEvent(std::int32_t id, MouseArgs& a) {
    if (!site_)
        return;
    // The handler changes these copies, not the caller's struct. After the event only args and a
    // are used, never the control, which the handler may have destroyed; a must therefore not live
    // inside the control.
    Variant args[4] = {Variant(a.button), Variant(a.shift), Variant(a.x), Variant(a.y)};
    site_->event(id, args);
    a.button = args[0].toInt16();
    a.shift = args[1].toInt16();
    a.x = args[2].toSingle();
    a.y = args[3].toSingle();
}

} // namespace platform
