#pragma once

/// \file
/// The state of a SurfaceControl, behind its private pointer: not installed, so that it can
/// change without changing the size or the layout of any installed class.

#include "surface.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace sevlit {

/// What every control keeps of its surface: its figure, what the mouse holds, the flags. Each
/// control's private class derives from it (IndPrivate, NumPrivate, PunctPrivate, SecPrivate),
/// so that a control makes one allocation for all of its state; the control owns it (its own
/// d) and lends it to SurfaceControl when it is made (SurfaceControl's d), which is why there is
/// no virtual destructor here: every private is destroyed as its own type, and SurfaceControl
/// touches its d no more once the control's destructor has run.
class SurfaceControlPrivate {
public:
    // Packed: every byte of a control counts against the weight of a Qt widget's.
    SurfaceControlPrivate(const figures::Layout& layout, QSize figureTwips, Color elementColor)
        : shape(layout, figureTwips, elementColor) {}
    SurfaceControlPrivate(const SurfaceControlPrivate&) = delete;
    SurfaceControlPrivate& operator=(const SurfaceControlPrivate&) = delete;

    struct HeldText {
        std::int32_t id;
        const char* property;
        QString before; // what the property held before the first held write
    };
    // Only for a host that holds typed texts (Designer).
    struct TypedText {
        SurfaceControl::TypedTextHold hold;
        std::optional<HeldText> held;           // a text held by hold
        std::optional<QString> committedBefore; // while a held text is committed
        bool committing = false;
    };

    Figure shape;
    std::unique_ptr<TypedText> typed;
    // Mouse keys (SurfaceControl::MouseSource): the elements, then 8 for each of at most 255
    // digit cells, fit 16 bits.
    std::int16_t pressKey = SurfaceControl::NoElement;  // what took the press
    std::int16_t answering = SurfaceControl::NoElement; // the source of the release being answered
    std::uint8_t raising = 0; // nested: an event's handler may raise another
    bool pressed : 1 = false;
    bool afterDoubleClick : 1 = false;
    bool ownShowPending : 1 = false; // shown by Qt with no host: its Show is on its way
    bool signalsConnected : 1 = false;
    bool refusalsInCode : 1 = false;
    bool announcesChanges : 1 = false;

protected:
    ~SurfaceControlPrivate() = default;
};

} // namespace sevlit
