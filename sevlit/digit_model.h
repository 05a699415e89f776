#pragma once

/// \file
/// Ind's model: its state, defaults and rules, apart from any face.

#include "figure.h"
#include "model.h"
#include "sevlit/export.h"

#include <QString>

#include <cstdint>

namespace sevlit {

/// Ind's state and rules, on the figure of its face: Number (any 16-bit value is kept; 0 to 9
/// light their segments, any other leaves the figure), IndColor (the seven segments' colour)
/// and BackColor (the surface's), what it shows, the save order and the writes of Show. The
/// widget Ind and the Qt Quick Ind are its faces.
class SEVLIT_WIDGETS_EXPORT IndModel {
public:
    /// The member ids of the dispatch interface _Ind.
    enum : std::int32_t {
        IdNumber = 0x68030000,   ///< Number
        IdIndColor = 0x68030001, ///< IndColor
        IdBackColor = 0x68030002 ///< BackColor
    };
    /// The order of the saved settings.
    static constexpr std::int32_t saveOrder[] = {IdBackColor, IdIndColor, IdNumber};
    /// The writes of Show, in their order.
    static constexpr std::int32_t showWrites[] = {IdIndColor, IdNumber};

    /// The model of a new Ind on its face's figure (all seven segments lit in IndColor).
    IndModel(Figure& figure, ModelListener& face) : figure_(figure), face_(face) {}

    /// Number, as last written or stored.
    std::int16_t number() const { return number_; }
    /// IndColor, a colour value.
    platform::Color indColor() const { return indColor_; }
    /// BackColor, the surface's colour value.
    platform::Color backColor() const { return figure_.surfaceColor(); }
    /// The digit that the segments show (8 on a new digit), and that digit as text.
    ///@{
    int shownDigit() const { return figures::digitOfPattern(figure_.elementsShown()); }
    QString shownText() const { return QString::number(shownDigit()); }
    ///@}

    /// Number: kept whatever it is; 0 to 9 light their segments. Drawn and told to the face.
    void writeNumber(std::int16_t value);
    /// IndColor: all seven segments, the hidden ones too. Drawn and told to the face.
    void writeIndColor(platform::Color color);
    /// BackColor: the surface. Drawn and told to the face.
    void writeBackColor(platform::Color color);
    /// A member's write with what it holds (a write of Show).
    void rewrite(std::int32_t id);

    /// Number stored until Show, not drawn (a loaded setting, a write while QML makes the item):
    /// true when the value is another.
    bool storeNumber(std::int16_t value);
    /// IndColor stored until Show, not drawn: true when the colour is another.
    bool storeIndColor(platform::Color color);

private:
    Figure& figure_;
    ModelListener& face_;
    std::int16_t number_ = 0;
    platform::Color indColor_ = defaults::IndColor;
};

} // namespace sevlit
