#pragma once

/// \file
/// What a control's model tells the face that shows it. A model (sevlit/punct_model.h, ...)
/// holds a control's state and rules and writes what it shows into the face's Figure; it knows
/// no widget, no item and no message box.

#include "figure.h"

#include "platform/component/variant.h"
#include "platform/forms/color.h"

#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace sevlit {

/// Whether a write of a colour changed what the Qt faces give (a QColor, a system colour as the
/// palette gives it): a system colour replaced by the same colour as a fixed one is no change
/// there, so its change signal stays away.
inline bool colorChanged(platform::Color before, platform::Color after) {
    return before != after && platform::toQColor(before) != platform::toQColor(after);
}

/// A write that a model refused, as the faces show it: the widget and component face as a
/// message box of the runtime, the Qt Quick face as its signal refused(prompt).
struct Refusal {
    QString prompt;       ///< the message
    QString title;        ///< the box's own title; empty: the library's
    bool warning = false; ///< a warning's icon, else none
};

/// The face of a model, which the model tells what happened.
class ModelListener {
public:
    /// A write was refused; the model goes on with the write's fallback (if it has one) when
    /// this returns true. False: the face is gone meanwhile (a handler destroyed it while its
    /// box was up), and the model touches nothing more.
    virtual bool refusedWrite(const Refusal& refusal) = 0;
    /// A member's write is done, also a refused one and one of the value it held; changed:
    /// whether the value is another (a colour, as its QColor).
    virtual void written(std::int32_t id, bool changed) = 0;
    /// What the figure shows has changed: it must be drawn again.
    virtual void redraw() = 0;
    /// What one digit cell shows has changed: it must be drawn again.
    virtual void redrawDigit(int index) {
        (void)index;
        redraw();
    }
    /// A write of the digits' numbers is done (member id, Value): the cells in redrawn (bit i
    /// for cell i, of the first 32) show another figure and must be drawn again; changed:
    /// whether a Number is another. One call for the whole write.
    virtual void digitsWritten(std::int32_t id, std::uint32_t redrawn, bool changed) {
        for (int i = 0; redrawn != 0; ++i, redrawn >>= 1)
            if (redrawn & 1)
                redrawDigit(i);
        written(id, changed);
    }
    /// The digit cells from this one on were dropped and made anew (a rebuilt row): what the
    /// mouse held on them is gone. The figure's size may have changed with them.
    virtual void digitsRebuilt(int from) { (void)from; }

protected:
    ~ModelListener() = default;
};

/// Which check a write goes through, where the host's and Qt code's differ (Num's Value).
enum class Check {
    /// The host's (by member id): a Num value that the row cannot show throws platform::Error
    /// (Overflow) after it is stored.
    Component,
    /// Qt code's (the widget's Qt property, QML): such a value is refused as one out of bounds
    /// is; nothing throws.
    Qt
};

/// A write as a model's table passes it on: its check, and for a checked text what the member
/// held before (a face's text from before a held write), if not what it holds now.
struct Write {
    Check check = Check::Component;  ///< the host's, or Qt code's
    const QString* before = nullptr; ///< a checked text's value before the write, if not now
};

/// What a colour's write paints, in a colour member's row: the elements of cell 0 (segments,
/// marks, colon dots), the control's surface, the segments or the cells of the digits in use.
/// A write that paints the digits' segments alone redraws each digit; any other the figure.
struct Paint {
    enum : std::uint8_t { Elements = 1, Surface = 2, Segments = 4, Backs = 8 };
};

/// One member of a model's table: everything a face needs to know of it. Its name (the
/// widget's Qt property; the QML property is the same with a lower-case first letter), its
/// member id, type, help string and default (whose type is the type saved); how its value is
/// read, stored until Show (true when it is another) and written (checked, drawn, told to the
/// face). No write: read only; no get or store: the face keeps it (Sec's SecOn, its timer).
template <class M> struct ModelMember {
    const char16_t* name = nullptr;                    ///< also the key of its saved setting
    std::int32_t id = 0;                               ///< its member id
    platform::VarType type = platform::VarType::Empty; ///< its type
    const char* help = "";                             ///< UTF-8
    const char16_t* typeName = nullptr;                ///< an enumeration's, if it has one
    platform::Variant byDefault = {};                  ///< a new control's, and the saved default
    /// Its value, of its type.
    platform::Variant (*get)(const M&) = nullptr;
    /// Stored until Show, unchecked and not drawn: true when the value is another.
    bool (*store)(M&, const platform::Variant&) = nullptr;
    /// Written: checked, drawn, told to the face.
    void (*write)(M&, const platform::Variant&, const Write&) = nullptr;
    bool shows = false;      ///< a change of it changes what the control shows
    bool keptByInit = false; ///< InitProperties leaves it as it is
    bool typed = false;      ///< a checked text that a host may hold while its user types it
};

/// A model's members, one row each (the type information's order), with the order of the saved
/// settings and the writes of Show as lists of member ids beside them.
template <class M> class ModelTable {
public:
    /// Ids spread wider than 32, or one twice, throw std::logic_error: a mistake of the model.
    ModelTable(std::initializer_list<ModelMember<M>> rows, std::span<const std::int32_t> saveOrder,
               std::span<const std::int32_t> showWrites)
        : rows_(rows), saveOrder_(saveOrder), showWrites_(showWrites) {
        for (const ModelMember<M>& r : rows_)
            firstId_ = std::min(firstId_, r.id);
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const std::uint32_t k = offset(rows_[i].id);
            if (k >= byId_.size() || byId_[k])
                throw std::logic_error("member ids that lie too far apart, or twice");
            byId_[k] = &rows_[i];
        }
        for (std::int32_t id : showWrites_)
            shownAtShow_ |= 1u << offset(id);
    }
    ModelTable(const ModelTable&) = delete;
    ModelTable& operator=(const ModelTable&) = delete;

    /// The rows, the order of the saved settings, the writes of Show.
    ///@{
    std::span<const ModelMember<M>> rows() const { return rows_; }
    std::span<const std::int32_t> saveOrder() const { return saveOrder_; }
    std::span<const std::int32_t> showWrites() const { return showWrites_; }
    ///@}
    /// The row of a member id of the table.
    const ModelMember<M>& row(std::int32_t id) const { return *byId_[offset(id)]; }
    /// Whether Show writes the member: a write before the first Show is only stored then.
    bool writtenAtShow(std::int32_t id) const { return (shownAtShow_ >> offset(id) & 1) != 0; }

    /// A member's value, its store and its write (see ModelMember), by member id.
    ///@{
    platform::Variant get(const M& model, std::int32_t id) const { return row(id).get(model); }
    bool store(M& model, std::int32_t id, const platform::Variant& value) const {
        return row(id).store(model, value);
    }
    void write(M& model, std::int32_t id, const platform::Variant& value,
               const Write& how = {}) const {
        row(id).write(model, value, how);
    }
    ///@}
    /// A member's write with what it holds (a write of Show).
    void rewrite(M& model, std::int32_t id, Check check) const {
        const ModelMember<M>& r = row(id);
        r.write(model, r.get(model), {check});
    }

private:
    std::uint32_t offset(std::int32_t id) const {
        return static_cast<std::uint32_t>(id) - static_cast<std::uint32_t>(firstId_);
    }

    std::vector<ModelMember<M>> rows_;
    std::span<const std::int32_t> saveOrder_;
    std::span<const std::int32_t> showWrites_;
    std::int32_t firstId_ = INT32_MAX;
    std::array<const ModelMember<M>*, 32> byId_{};
    std::uint32_t shownAtShow_ = 0;
};

/// The rows of model M's table, made from where each member's state lies and what its write
/// does, so that no member has a store or a colour write of its own. M makes it a friend.
template <class M> struct ModelRows {
    /// A colour: held in field (nullptr: the figure's surface colour, which a store draws at
    /// once, since the figure is what holds it), its write painting what paints says, then told
    /// to the face, changed as its QColor.
    template <std::int32_t id, auto field, std::uint8_t paints>
    static ModelMember<M> color(const char16_t* name, const char* help, platform::Color byDefault,
                                bool keptByInit = false) {
        return {.name = name,
                .id = id,
                .type = platform::VarType::Color,
                .help = help,
                .byDefault = platform::Variant(static_cast<std::int32_t>(byDefault)),
                .get = [](const M& m) { return platform::Variant::color(colorOf<field>(m)); },
                .store =
                    [](M& m, const platform::Variant& v) {
                        const platform::Color color = v.toColor();
                        const bool changed = colorChanged(colorOf<field>(m), color);
                        setColor<field>(m, color);
                        if constexpr (std::is_null_pointer_v<decltype(field)>)
                            m.face_.redraw();
                        return changed;
                    },
                .write = [](M& m, const platform::Variant& v,
                            const Write&) { writeColor<id, field, paints>(m, v.toColor()); },
                .keptByInit = keptByInit};
    }

    /// What a value's row says besides: see ModelMember.
    struct Also {
        bool shows = false;                 ///< ModelMember::shows
        bool typed = false;                 ///< ModelMember::typed
        const char16_t* typeName = nullptr; ///< ModelMember::typeName
    };
    /// A value held in field (a whole number, a flag, a text), written by the model's rule
    /// write: a function of the value (of its own type, which may be wider than the field's,
    /// to refuse what the field cannot hold), and of the check or, for a text, of what it held
    /// before.
    template <std::int32_t id, auto field, auto write>
    static ModelMember<M> value(const char16_t* name, platform::VarType type, const char* help,
                                platform::Variant byDefault, Also also = {}) {
        using T = std::remove_cvref_t<decltype(std::declval<M&>().*field)>;
        using A = std::remove_cvref_t<decltype(firstArgument(write))>;
        return {.name = name,
                .id = id,
                .type = type,
                .help = help,
                .typeName = also.typeName,
                .byDefault = std::move(byDefault),
                .get = [](const M& m) { return platform::Variant(m.*field); },
                .store =
                    [](M& m, const platform::Variant& v) {
                        T value = to<T>(v);
                        const bool changed = value != m.*field;
                        m.*field = std::move(value);
                        return changed;
                    },
                .write =
                    [](M& m, const platform::Variant& v, const Write& how) {
                        if constexpr (std::is_same_v<T, QString>)
                            (m.*write)(v.toString(), how.before ? *how.before : m.*field);
                        else if constexpr (std::is_invocable_v<decltype(write), M&, A, Check>)
                            (m.*write)(to<A>(v), how.check);
                        else
                            (m.*write)(to<A>(v));
                    },
                .shows = also.shows,
                .typed = also.typed};
    }

private:
    template <class R, class C, class A, class... Rest>
    static A firstArgument(R (C::*)(A, Rest...));
    template <class T> static T to(const platform::Variant& v) {
        if constexpr (std::is_same_v<T, QString>)
            return v.toString();
        else if constexpr (std::is_same_v<T, std::int16_t>)
            return v.toInt16();
        else if constexpr (std::is_same_v<T, bool>)
            return v.toBool();
        else
            return v.toInt32();
    }
    template <auto field> static platform::Color colorOf(const M& m) {
        if constexpr (std::is_null_pointer_v<decltype(field)>)
            return m.figure_.surfaceColor();
        else
            return m.*field;
    }
    template <auto field> static void setColor(M& m, platform::Color color) {
        if constexpr (std::is_null_pointer_v<decltype(field)>)
            m.figure_.setSurfaceColor(color);
        else
            m.*field = color;
    }
    template <std::int32_t id, auto field, std::uint8_t paints>
    static void writeColor(M& m, platform::Color color) {
        const platform::Color before = colorOf<field>(m);
        setColor<field>(m, color);
        Figure& f = m.figure_;
        if constexpr ((paints & (Paint::Segments | Paint::Backs)) != 0) {
            int digits = f.digitCount();
            if constexpr (requires { m.digitCount(); })
                digits = m.digitCount(); // the digits in use
            for (int i = 0; i < digits; ++i) {
                const figures::Digit& d = f.digit(i);
                f.setDigitColors(i, (paints & Paint::Segments) != 0 ? color : d.indColorValue(),
                                 (paints & Paint::Backs) != 0 ? color : d.backColorValue());
                if constexpr (paints == Paint::Segments)
                    m.face_.redrawDigit(i);
            }
        }
        if constexpr ((paints & Paint::Elements) != 0)
            f.setElementColor(color);
        if constexpr ((paints & Paint::Surface) != 0 && !std::is_null_pointer_v<decltype(field)>)
            f.setSurfaceColor(color);
        if constexpr (paints != Paint::Segments)
            m.face_.redraw();
        m.face_.written(id, colorChanged(before, color));
    }
};

} // namespace sevlit
