#pragma once

/// \file
/// Num's model: its state, defaults and rules, apart from any face.

#include "figure.h"
#include "model.h"
#include "sevlit/export.h"

#include <QString>

#include <cstdint>

namespace sevlit {

/// The member ids of the dispatch interface _Num.
struct NumIds {
    enum : std::int32_t {
        IdValue = 0x68030000,    ///< Value
        IdMax = 0x68030001,      ///< Max
        IdMin = 0x68030002,      ///< Min
        IdNumColor = 0x68030003, ///< NumColor
        IdBackColor = 0x68030004 ///< BackColor
    };
};

/// Num's state and rules, on the figure of its face: Max (which builds the row: as many digits
/// as its decimal text has characters), Min, Value (kept within them, spread over the digits
/// right-aligned), NumColor and BackColor, what the row shows, the save order and the writes of
/// Show. The widget Num and the Qt Quick Num are its faces.
class SEVLIT_WIDGETS_EXPORT NumModel : public NumIds {
public:
    /// Its members, with the save order and the writes of Show.
    static const ModelTable<NumModel>& members();
    /// The order of the saved settings.
    static constexpr std::int32_t saveOrder[] = {IdBackColor, IdNumColor, IdMin, IdMax, IdValue};
    /// The writes of Show, in their order.
    static constexpr std::int32_t showWrites[] = {IdMax, IdMin, IdNumColor, IdBackColor, IdValue};

    /// Which check a write of Value goes through: the host's (by member id) checks Min and Max,
    /// and a value that the row cannot show throws platform::Error (Overflow) after it is
    /// stored; Qt code's refuses it as one out of bounds is.
    using Check = sevlit::Check;

    /// The model of a new Num on its face's figure: digit 0 alone (no digit in use), an 8 in
    /// blue on the button face, until Max is written.
    NumModel(Figure& figure, ModelListener& face);

    /// Value, Max, Min, as last written or stored.
    ///@{
    std::int32_t value() const { return value_; }
    std::int32_t max() const { return max_; }
    std::int32_t min() const { return min_; }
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
    /// A digit's Number as an Ind's write does (any value kept, 0 to 9 set the figure).
    void writeDigit(int index, std::int16_t number);

    /// After a write of Max or Min, and of a value put back: a stored Value within the bounds,
    /// that fits the row, is what the row shows; one outside them stays unshown.
    void showValueInBounds();

private:
    friend struct ModelRows<NumModel>;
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
