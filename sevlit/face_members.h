#pragma once

// The widget and component face of a control's model: its member table made from the model's
// table, its reads and writes by member id, and the change signal of each member, found on the
// control's meta-object by the member's name.

#include "model.h"
#include "surface.h"

#include "platform/component/members.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QVariant>

#include <array>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace sevlit {

// C is the control (a friend of it: C::model() gives its model), M its model.
template <class C, class M> struct FaceMembers {
    // The rows of C's member table, one for each of the model's in its order: read from the
    // model, written through write() with the host's check, stored by the model's store at
    // ReadProperties and InitProperties, notified by the Qt property's own signal. own: the
    // face's rows of members that the model does not keep (their functions in place of the
    // model's; the rest comes from the model's row).
    static std::vector<platform::Member<C>> rows(std::initializer_list<platform::Member<C>> own) {
        std::vector<platform::Member<C>> made = [] {
            std::vector<platform::Member<C>> v;
            [&v]<std::size_t... I>(std::index_sequence<I...>) {
                ((I < table().rows().size() ? v.push_back(row<I>()) : void()), ...);
            }
            (std::make_index_sequence<MaxRows>{});
            return v;
        }();
        for (const platform::Member<C>& o : own) {
            for (platform::Member<C>& m : made) {
                if (m.id != o.id)
                    continue;
                m.get = o.get ? o.get : m.get;
                m.set = o.set ? o.set : m.set;
                m.load = o.load ? o.load : m.load;
                m.save = o.save;
                m.check = o.check;
                m.notify = o.notify ? o.notify : m.notify;
            }
        }
        return made;
    }

    static platform::Variant value(const C& c, std::int32_t id) {
        return table().get(c.model(), id);
    }

    // A write as the face's setters and the host make it: an invalid colour (no value) is
    // ignored; a checked text that the host holds is stored as written; any other write is
    // the model's, within a ShownChange and a WriteRefusals of the control.
    static void write(C& c, std::int32_t id, const platform::Variant& value, Check check) {
        write(c, table().row(id), value, check);
    }
    static void write(C& c, const ModelMember<M>& row, const platform::Variant& value,
                      Check check) {
        const std::int32_t id = row.id;
        M& model = c.model();
        if (value.type() == platform::VarType::Empty)
            return;
        if (row.typed) {
            const QString text = value.toString();
            const QString current = row.get(model).toString();
            if (c.holdsTypedText(id, property(c, row).name(), text, current)) {
                row.store(model, value);
                return;
            }
            const typename C::ShownChange change(c);
            const typename C::WriteRefusals refusals(c);
            const QString before = c.textBefore(current);
            row.write(model, value, {check, &before});
            return;
        }
        const typename C::ShownChange change(c);
        const typename C::WriteRefusals refusals(c);
        row.write(model, value, {check});
    }

private:
    static constexpr std::size_t MaxRows = platform::MemberTable<C>::MaxIdSpan;

    // Kept here: a write finds its row without the call of the model's members().
    static const ModelTable<M>& table() {
        static const ModelTable<M>& kept = M::members();
        return kept;
    }

    static QMetaProperty property(const C&, const ModelMember<M>& row) {
        const QMetaObject& mo = C::staticMetaObject;
        return mo.property(mo.indexOfProperty(QString::fromUtf16(row.name).toLatin1().constData()));
    }

    // The change signal of each row's Qt property, found at the first notification.
    struct Signal {
        int property = -1;
        const QMetaObject* declaredIn = nullptr;
        int local = -1; // its index among the signals of declaredIn
    };
    static const std::array<Signal, MaxRows>& changeSignals() {
        static const std::array<Signal, MaxRows> found = [] {
            std::array<Signal, MaxRows> s{};
            const QMetaObject& mo = C::staticMetaObject;
            for (std::size_t i = 0; i < table().rows().size(); ++i) {
                const QByteArray name = QString::fromUtf16(table().rows()[i].name).toLatin1();
                const int index = mo.indexOfProperty(name.constData());
                const QMetaProperty p = mo.property(index);
                if (index < 0 || !p.hasNotifySignal())
                    continue;
                const QMetaMethod signal = p.notifySignal();
                if (signal.parameterCount() != 1 || signal.parameterMetaType(0) != p.metaType())
                    throw std::logic_error("a change signal that does not carry its property");
                const QMetaObject* in = signal.enclosingMetaObject();
                s[i] = {index, in, signal.methodIndex() - in->methodOffset()};
            }
            return s;
        }();
        return found;
    }
    static void notify(C& c, std::size_t index) {
        const Signal& s = changeSignals()[index];
        if (!s.declaredIn)
            return;
        QVariant v = C::staticMetaObject.property(s.property).read(&c);
        void* argv[] = {nullptr, v.data()};
        QMetaObject::activate(&c, s.declaredIn, s.local, argv);
    }

    template <std::size_t I> static const ModelMember<M>& at() { return table().rows()[I]; }
    template <std::size_t I> static platform::Member<C> row() {
        const ModelMember<M>& r = at<I>();
        platform::Member<C> m{.name = r.name,
                              .id = r.id,
                              .type = r.type,
                              .help = r.help,
                              .typeName = r.typeName,
                              .notify = [](C& c) { notify(c, I); },
                              .byDefault = r.byDefault,
                              .keptByInit = r.keptByInit};
        if (r.get)
            m.get = [](const C& c) { return at<I>().get(c.model()); };
        if (r.write)
            m.set = [](C& c, const platform::Variant& v) {
                write(c, at<I>(), v, Check::Component);
            };
        if (r.store)
            m.load = [](C& c, const platform::Variant& v) { at<I>().store(c.model(), v); };
        return m;
    }
};

} // namespace sevlit
