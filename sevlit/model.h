#pragma once

/// \file
/// What a control's model tells the face that shows it. A model (sevlit/punct_model.h, ...)
/// holds a control's state and rules and writes what it shows into the face's Figure; it knows
/// no widget, no item and no message box.

#include "platform/forms/color.h"

#include <QString>

#include <cstdint>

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

} // namespace sevlit
