#pragma once

/// \file
/// Num's model: its state, defaults and rules, apart from any face.

#include "figure.h"
#include "model.h"
#include "sevlit/export.h"

#include <QString>

#include <cstdint>

namespace sevlit {

/// Num's state and rules, on the figure of its face: Max (which builds the row: as many digits
/// as its decimal text has characters), Min, Value (kept within them, spread over the digits
/// right-aligned), NumColor and BackColor, what the row shows, the save order and the writes of
/// Show. The widget Num and the Qt Quick Num are its faces.
class SEVLIT_WIDGETS_EXPORT NumModel {
public:
    /// The member ids of the dispatch interface _Num.
    enum : std::int32_t {
        IdValue = 0x68030000,    ///< Value
        IdMax = 0x68030001,      ///< Max
        IdMin = 0x68030002,      ///< Min
        IdNumColor = 0x68030003, ///< NumColor
        IdBackColor = 0x68030004 ///< BackColor
    };
    /// The order of the saved settings.
    static constexpr std::int32_t saveOrder[] = {IdBackColor, IdNumColor, IdMin, IdMax, IdValue};
    /// The writes of Show, in their order.
    static constexpr std::int32_t showWrites[] = {IdMax, IdMin, IdNumColor, IdBackColor, IdValue};

    /// Which check a write of Value goes through.
    enum class Check {
        /// The host's (by member id): Min and Max; a value that the row cannot show throws
        /// platform::Error (Overflow) after it is stored.
        Component,
        /// Qt code's (the widget's Qt property, QML): a value that the row cannot show is refused
        /// as one out of bounds is; nothing throws.
        Qt
    };

    /// The model of a new Num on its face's figure: digit 0 alone (no digit in use), an 8 in
    /// blue on the button face, until Max is written.
    NumModel(Figure& figure, ModelListener& face);

    /// Value, Max, Min, as last written or stored.
    ///@{
    std::int32_t value() const { return value_; }
    std::int32_t max() const { return max_; }
    std::int32_t min() const { return min_; }
    ///@}
    /// NumColor and BackColor, colour values.
    ///@{
    platform::Color numColor() const { return numColor_; }
    platform::Color backColor() const { return backColor_; }
    ///@}
    /// The digits in use (0 until the first write of Max).
    int digitCount() const { return digitCount_; }
    /// The number that the digits show, as a person reads it: their figures without the leading
    /// zeros ("7" for 007), no sign.
    QString shownText() const;
    /// The row's size in twips.
    QSize rowSize() const;

    /// Max: rebuilds the row and its size; a stored Value within the bounds (that fits the row)
    /// is shown again. Drawn and told to the face.
    void writeMax(std::int32_t value);
    /// Min: a stored Value within the bounds is shown again. Drawn and told to the face.
    void writeMin(std::int32_t value);
    /// Value: refused (told to the face, and then told as an unchanged write) when it is out of
    /// bounds or, for Check::Qt, does not fit the row; else stored and spread over the digits.
    /// True when it was taken.
    bool writeValue(std::int32_t value, Check check);
    /// NumColor: the digits' segments. Drawn and told to the face.
    void writeNumColor(platform::Color color);
    /// BackColor: the digits' cells and the surface between them. Drawn and told to the face.
    void writeBackColor(platform::Color color);
    /// A member's write with what it holds (a write of Show); Value with a check.
    void rewrite(std::int32_t id, Check check);
    /// A digit's Number as an Ind's write does (any value kept, 0 to 9 set the figure).
    void writeDigit(int index, std::int16_t number);

    /// Stored until Show, unchecked and not drawn (a loaded setting, a write while QML makes the
    /// item): true when the value is another.
    ///@{
    bool storeValue(std::int32_t value);
    bool storeMax(std::int32_t value);
    bool storeMin(std::int32_t value);
    bool storeNumColor(platform::Color color);
    bool storeBackColor(platform::Color color);
    ///@}
    /// After a write of Max or Min, and of a value put back: a stored Value within the bounds,
    /// that fits the row, is what the row shows; one outside them stays unshown.
    void showValueInBounds();

private:
    void spread(std::int32_t value);

    Figure& figure_;
    ModelListener& face_;
    std::int32_t min_ = 0;
    std::int32_t max_ = defaults::NumMax;
    std::int32_t value_ = 0;
    platform::Color numColor_ = defaults::NumColor;
    platform::Color backColor_ = ButtonFace;
    std::int16_t digitCount_ = 0;
};

} // namespace sevlit
