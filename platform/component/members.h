#pragma once

// A class's members, each declared once in a table. From the table come the class's type
// information, its dispatch by member id (and so by name), and its saved settings: the defaults
// of InitProperties, ReadProperties and WriteProperties.
//
//     const platform::MemberTable<Ind>& Ind::members() {
//         static const platform::MemberTable<Ind> table({
//             {.name = u"Number", .id = IdNumber, .type = VarType::Int16,
//              .help = "Число, высвечиваемое индикатором",
//              .get = [](const Ind& c) { return Variant(c.number_); },
//              .set = [](Ind& c, const Variant& v) { c.setNumber(v.toInt16()); },
//              .byDefault = Variant(std::int16_t(0)),
//              .load = [](Ind& c, const Variant& v) { c.number_ = v.toInt16(); }},
//         }, saveOrder);
//         return table;
//     }
//
// The rows stand in the order of the type information. The order in which the settings are
// saved (and read) is a list of member ids beside the table, since it is fixed by the saved
// files and need not be the table's.
//
// A class that is a Qt object as well gives each row the signal of its Qt property
// (.notify = [](Ind& c) { emit c.numberChanged(c.number()); }): it goes out where the member's
// write is notified and the write changed the member's value, as Qt's own change signals come.

#include "control.h"
#include "propertybag.h"
#include "typeinfo.h"
#include "variant.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

template <class C> struct Member {
    const char16_t* name = nullptr; // also the key of its saved setting
    std::int32_t id = 0;
    VarType type = VarType::Empty;
    const char* help = ""; // UTF-8
    // The named type of the value (an enumeration's), if it has one.
    const char16_t* typeName = nullptr;

    // Dispatch: the value, of the member's type; the write, which gets a value of the member's
    // type and does what a write of the property does (draws, notifies). No write: read only.
    Variant (*get)(const C&) = nullptr;
    void (*set)(C&, const Variant&) = nullptr;
    // The Qt face: emits the change signal of the member's Qt property.
    void (*notify)(C&) = nullptr;

    // Saved settings. The default, whose type is the type saved; how a value read (of that type)
    // goes in: stored, without drawing or notifying. No load: the member is not saved.
    Variant byDefault = {};
    void (*load)(C&, const Variant&) = nullptr;
    // What is saved, when it is not what get gives.
    Variant (*save)(const C&) = nullptr;
    // Refuses a value read (throws platform::Error) before anything is stored.
    void (*check)(const Variant&) = nullptr;
    // InitProperties leaves the member as it is.
    bool keptByInit = false;
};

template <class C> class MemberTable {
public:
    // A class's member ids lie close together (0x68030000 and the next few): each is less than
    // this above the lowest.
    static constexpr std::uint32_t MaxIdSpan = 32;

    // saveOrder lists every saved member once. Throws std::logic_error when it does not, or
    // when the ids are spread wider than MaxIdSpan or one stands twice: a mistake in the class's
    // own table. loaded, if given, runs once InitProperties or
    // ReadProperties has stored every member (to draw with what they hold, say).
    MemberTable(std::initializer_list<Member<C>> rows, std::span<const std::int32_t> saveOrder,
                void (*loaded)(C&) = nullptr)
        : MemberTable(std::vector<Member<C>>(rows), saveOrder, loaded) {}
    // The same, of rows made elsewhere (from another table).
    MemberTable(std::vector<Member<C>> rows, std::span<const std::int32_t> saveOrder,
                void (*loaded)(C&) = nullptr)
        : rows_(std::move(rows)), loaded_(loaded) {
        for (const Member<C>& m : rows_) {
            info_.push_back({QString::fromUtf16(m.name),
                             m.set ? MemberKind::Property : MemberKind::ReadOnlyProperty, m.type,
                             m.id, QString::fromUtf8(m.help),
                             m.typeName ? QString::fromUtf16(m.typeName) : QString()});
        }
        indexIds();
        for (std::int32_t id : saveOrder) {
            const Member<C>* m = row(id);
            const std::size_t i = m ? static_cast<std::size_t>(m - rows_.data()) : 0;
            if (!m || !m->load || std::find(saved_.begin(), saved_.end(), i) != saved_.end())
                throw std::logic_error("a save order names a member that is not saved, or twice");
            saved_.push_back(i);
        }
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].load && std::find(saved_.begin(), saved_.end(), i) == saved_.end())
                throw std::logic_error("a saved member is missing from its save order");
    }
    // The rows are looked up by their addresses.
    MemberTable(const MemberTable&) = delete;
    MemberTable& operator=(const MemberTable&) = delete;

    // The members as the type information lists them, in the table's order.
    const std::vector<MemberInfo>& info() const { return info_; }
    // The name of the member of this id, which must be one of the table's.
    const QString& name(std::int32_t id) const { return *names_[offset(id)]; }

    // Dispatch by id; the value has the member's type already. Unknown ids and writes of a
    // read-only member do nothing: the dispatch refuses them before they come here.
    Variant get(const C& object, std::int32_t id) const {
        const Member<C>* m = row(id);
        return m ? m->get(object) : Variant();
    }
    void set(C& object, std::int32_t id, const Variant& value) const {
        const Member<C>* m = row(id);
        if (m && m->set)
            m->set(object, value);
    }
    // The Qt face's signal of the member of this id, if it has one.
    void notify(C& object, std::int32_t id) const {
        const Member<C>* m = row(id);
        if (m && m->notify)
            m->notify(object);
    }
    // Writes each member again with the value that it holds, in the order given, as a host's
    // writes would (Show does this). A control that a handler destroys on the way takes no
    // further write: false then.
    bool rewrite(C& object, std::span<const std::int32_t> ids) const {
        for (std::int32_t id : ids) {
            const Member<C>* m = row(id);
            if constexpr (std::is_base_of_v<Control, C>) {
                const Control::Watch watch(object);
                m->set(object, m->get(object));
                if (!watch.alive())
                    return false;
            } else {
                m->set(object, m->get(object));
            }
        }
        return true;
    }

    // InitProperties: every saved member takes its default, in the save order.
    void init(C& object) const {
        for (std::size_t i : saved_)
            if (!rows_[i].keptByInit)
                rows_[i].load(object, rows_[i].byDefault);
        if (loaded_)
            loaded_(object);
    }
    // ReadProperties: each key read with its default, in the save order. Everything is read and
    // checked before anything is stored, so a bad value leaves the object as it was.
    void read(C& object, const PropertyBag& bag) const {
        std::vector<Variant> values;
        values.reserve(saved_.size());
        for (std::size_t i : saved_) {
            values.push_back(bag.read(info_[i].name, rows_[i].byDefault));
            if (rows_[i].check)
                rows_[i].check(values.back());
        }
        for (std::size_t n = 0; n < saved_.size(); ++n)
            rows_[saved_[n]].load(object, values[n]);
        if (loaded_)
            loaded_(object);
    }
    // WriteProperties: each key written with its value and the same default, in the save order.
    void write(const C& object, PropertyBag& bag) const {
        for (std::size_t i : saved_) {
            const Member<C>& m = rows_[i];
            const Variant value =
                m.save ? m.save(object) : m.get(object).convertedTo(m.byDefault.type());
            bag.write(info_[i].name, value, m.byDefault);
        }
    }

private:
    // The row and the name of each id, from the lowest, in arrays of their own: found in one
    // step, for the hosts that write one member again and again.
    void indexIds() {
        if (rows_.empty())
            return;
        firstId_ = std::min_element(rows_.begin(), rows_.end(), [](const auto& a, const auto& b) {
                       return a.id < b.id;
                   })->id;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const std::uint32_t k = offset(rows_[i].id);
            if (k >= MaxIdSpan || byId_[k])
                throw std::logic_error("member ids that lie too far apart, or twice");
            byId_[k] = &rows_[i];
            names_[k] = &info_[i].name;
        }
    }
    std::uint32_t offset(std::int32_t id) const {
        return static_cast<std::uint32_t>(id) - static_cast<std::uint32_t>(firstId_);
    }
    const Member<C>* row(std::int32_t id) const {
        const std::uint32_t k = offset(id);
        return k < MaxIdSpan ? byId_[k] : nullptr;
    }

    std::vector<Member<C>> rows_;
    std::int32_t firstId_ = 0;
    std::array<const Member<C>*, MaxIdSpan> byId_{}; // for id firstId_ + k: its row
    std::array<const QString*, MaxIdSpan> names_{};  // and its name
    std::vector<MemberInfo> info_;
    std::vector<std::size_t> saved_; // indices into rows_, in the save order
    void (*loaded_)(C&) = nullptr;
};

// The host's calls of a control whose members come from its table: C is the control's class,
// with `static const MemberTable<C>& members()`, and Base the class it derives from (a Control).
template <class C, class Base> class WithMembers : public Base {
public:
    using Base::Base;

    void initProperties() override { table_.init(self()); }
    void readProperties(const PropertyBag& bag) override { table_.read(self(), bag); }
    void writeProperties(PropertyBag& bag) const override {
        table_.write(static_cast<const C&>(*this), bag);
    }

protected:
    Variant getProperty(std::int32_t id) override { return table_.get(self(), id); }
    void setProperty(std::int32_t id, const Variant& value) override {
        table_.set(self(), id, value);
    }

    // Tells the site that the member of this id was written (every write, whatever it
    // changed), and emits the member's Qt signal (whether or not there is a site) when the write
    // changed what the member holds, as a Qt property's change signal comes: so that two
    // properties bound both ways settle. A Base that knows whether anything is connected to its
    // signals at all (qtSignalsConnected()) is spared the signals while nothing is.
    // A handler may destroy the object: false then, and the caller touches nothing of it.
    using Base::propertyChanged;
    bool propertyChanged(std::int32_t id, bool changed = true) {
        bool qtListening = changed;
        if constexpr (requires(const Base& b) { b.qtSignalsConnected(); })
            qtListening = qtListening && this->qtSignalsConnected();
        if (!this->site() && !qtListening)
            return true; // nobody to tell
        const typename Base::Watch watch(*this);
        if (this->site()) {
            Base::propertyChanged(table_.name(id));
            if (!watch.alive())
                return false;
        }
        if (qtListening)
            table_.notify(self(), id);
        return watch.alive();
    }

private:
    C& self() { return static_cast<C&>(*this); }

    // Held by every object, so that a write finds its member's row without asking for the
    // table again (a host's countdown writes one member again and again).
    const MemberTable<C>& table_ = C::members();
};

} // namespace platform
