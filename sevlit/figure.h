#pragma once

/// \file
/// A control's figure as it stands: one type for every face of the controls (the widgets, the
/// component controls, the Qt Quick items), which draws it and finds the mouse on it.

#include "figures.h"

#include "platform/component/variant.h"

#include <QSize>

#include <algorithm>
#include <cstdint>
#include <span>

namespace sevlit {

/// The system's button face colour, the default surface of every control.
inline constexpr platform::Color ButtonFace = figures::Digit::NewBackColor;

/// What a new control holds before anything is written, the same on every face.
namespace defaults {
/// Ind's segments (IndColor): blue, as a new digit's.
inline constexpr platform::Color IndColor = figures::Digit::NewSegmentColor;
/// Punct's marks (PunctColor): blue.
inline constexpr platform::Color PunctColor = 0x00C00000;
/// Sec's colon dots, until SecColor is first written.
inline constexpr platform::Color DotColor = 0x00800000;
/// NumColor and SecColor: black.
///@{
inline constexpr platform::Color NumColor = 0;
inline constexpr platform::Color SecColor = 0;
///@}
/// Num's Max: three digits.
inline constexpr std::int32_t NumMax = 100;
/// Sec's Timer1: between two ticks, in milliseconds.
inline constexpr int TickInterval = 1000;
} // namespace defaults

/// The figure of one control: its layout (figures::Layout, shared by every instance of the
/// class) and its state. Cell 0 is the control's own surface, in the surface colour, with the
/// layout's elements on it, all in one colour, each shown or hidden; the digit cells (Num's and
/// Sec's digits) lie on top, each a figures::Digit record at the layout's place for it.
///
/// A face draws each cell's surface and then its shown rectangles, the later on top, and finds
/// the mouse on the topmost shown rectangle there (a segment, a mark, a dot), else on the digit's
/// cell, else on the control's surface; X and Y are measured from its top-left corner.
class Figure {
public:
    /// A figure of a layout (at most 32 elements, all shown), size in twips (each side below
    /// 32768), no digits yet.
    Figure(const figures::Layout& layout, QSize twips, platform::Color elementColor);
    ~Figure() {
        if (ownsDigits_)
            delete[] digits_;
    }
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;

    /// The layout; the size in twips.
    ///@{
    const figures::Layout& layout() const { return *layout_; }
    QSize size() const { return {width_, height_}; }
    void setSize(QSize twips) {
        width_ = static_cast<std::int16_t>(twips.width());
        height_ = static_cast<std::int16_t>(twips.height());
    }
    ///@}

    /// \name Cell 0: the control's surface and its elements
    ///@{
    platform::Color surfaceColor() const { return surfaceColor_; }
    void setSurfaceColor(platform::Color color) { surfaceColor_ = color; }
    int elementCount() const { return static_cast<int>(layout_->elements.size()); }
    /// The colour of every element.
    platform::Color elementColor() const { return elementColor_; }
    void setElementColor(platform::Color color) { elementColor_ = color; }
    bool elementVisible(int index) const { return (shown_ >> index & 1) != 0; }
    /// The elements shown, bit i for element i.
    std::uint32_t elementsShown() const { return shown_; }
    /// Shows or hides an element; true when that is a change.
    bool setElementVisible(int index, bool visible) {
        const std::uint32_t bit = 1u << index;
        if (((shown_ & bit) != 0) == visible)
            return false;
        shown_ ^= bit;
        return true;
    }
    ///@}

    /// \name The digit cells
    ///@{
    /// At most 255 digits.
    int digitCount() const { return count_; }
    const figures::Digit& digit(int index) const { return digits_[index]; }
    /// A digit's cell in twips, from the control's top-left corner.
    Place digitPlace(int index) const {
        return {layout_->digitLefts[static_cast<std::size_t>(index)], 0, figures::digitWidth,
                figures::digitHeight};
    }
    void addDigit(const figures::Digit& digit) {
        if (count_ == capacity_)
            reserveDigits(std::max(4, 2 * capacity_));
        digits_[count_++] = digit;
    }
    /// Room for count digits; beyond the room given (useDigitStorage()), on the heap.
    void reserveDigits(int count);
    /// The records live in storage that the figure's owner holds (a control of a fixed number
    /// of digits keeps them inline, with no allocation of their own); the figure has no digits
    /// yet and room for the storage's. Called before any digit is added.
    void useDigitStorage(std::span<figures::Digit> storage) {
        digits_ = storage.data();
        capacity_ = static_cast<std::uint8_t>(storage.size());
    }
    /// Keeps the first count digits; true when there were more.
    bool keepDigits(int count);
    /// Writes a digit's Number (figures::Digit::write()); true when its figure changed.
    bool writeDigit(int index, std::int16_t number) { return digits_[index].write(number); }
    void setDigitColors(int index, platform::Color segments, platform::Color back) {
        digits_[index].setColors(segments, back);
    }
    ///@}

private:
    // Packed: 40 bytes, the digit records apart (inline in their owner, or one block).
    const figures::Layout* layout_;
    figures::Digit* digits_ = nullptr;
    platform::Color surfaceColor_ = ButtonFace;
    platform::Color elementColor_;
    std::uint32_t shown_;
    std::int16_t width_ = 0;
    std::int16_t height_ = 0;
    std::uint8_t count_ = 0;
    std::uint8_t capacity_ = 0;
    bool ownsDigits_ = false;
};

inline Figure::Figure(const figures::Layout& layout, QSize twips, platform::Color elementColor)
    : layout_(&layout), elementColor_(elementColor),
      shown_(layout.elements.size() >= 32 ? ~0u : (1u << layout.elements.size()) - 1) {
    setSize(twips);
}

inline void Figure::reserveDigits(int count) {
    if (count <= capacity_)
        return;
    auto* grown = new figures::Digit[static_cast<std::size_t>(count)];
    std::copy(digits_, digits_ + count_, grown);
    if (ownsDigits_)
        delete[] digits_;
    digits_ = grown;
    capacity_ = static_cast<std::uint8_t>(count);
    ownsDigits_ = true;
}

inline bool Figure::keepDigits(int count) {
    if (digitCount() <= count)
        return false;
    count_ = static_cast<std::uint8_t>(count);
    return true;
}

} // namespace sevlit
