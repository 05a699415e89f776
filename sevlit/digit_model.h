#pragma once

/// \file
/// Ind's model: its state, defaults and rules, apart from any face.

#include "figure.h"
#include "model.h"
#include "sevlit/export.h"

#include <QString>

#include <cstdint>

namespace sevlit {

/// The member ids of the dispatch interface _Ind.
struct IndIds {
    enum : std::int32_t {
        IdNumber = 0x68030000,   ///< Number
        IdIndColor = 0x68030001, ///< IndColor
        IdBackColor = 0x68030002 ///< BackColor
    };
};

/// Ind's state and rules, on the figure of its face: Number (any 16-bit value is kept; 0 to 9
/// light their segments, any other leaves the figure), IndColor (the seven segments' colour)
/// and BackColor (the surface's), what it shows, the save order and the writes of Show. The
/// widget Ind and the Qt Quick Ind are its faces.
class SEVLIT_WIDGETS_EXPORT IndModel : public IndIds {
public:
    /// Its members, with the save order and the writes of Show.
    static const ModelTable<IndModel>& members();
    /// The order of the saved settings.
    static constexpr std::int32_t saveOrder[] = {IdBackColor, IdIndColor, IdNumber};
    /// The writes of Show, in their order.
    static constexpr std::int32_t showWrites[] = {IdIndColor, IdNumber};

    /// The model of a new Ind on its face's figure (all seven segments lit in IndColor).
    IndModel(Figure& figure, ModelListener& face) : figure_(figure), face_(face) {}

    /// Number, as last written or stored.
    std::int16_t number() const { return number_; }
    /// The digit that the segments show (8 on a new digit), and that digit as text.
    ///@{
    int shownDigit() const { return figures::digitOfPattern(figure_.elementsShown()); }
    QString shownText() const { return QString::number(shownDigit()); }
    ///@}

    /// Number: any 16-bit value is kept; 0 to 9 light their segments. Drawn and told to the
    /// face. A value beyond 16 bits is refused (told to the face, then told as an unchanged
    /// write), and nothing changes.
    void writeNumber(std::int32_t value);

private:
    friend struct ModelRows<IndModel>;
    Figure& figure_;
    ModelListener& face_;
    std::int16_t number_ = 0;
    platform::Color indColor_ = defaults::IndColor;
};

} // namespace sevlit
