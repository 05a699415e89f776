#pragma once

/// \file
/// Punct's model: its state, defaults and rules, apart from any face.

#include "figure.h"
#include "model.h"
#include "sevlit/export.h"

#include <QString>

#include <cstdint>

namespace sevlit {

/// The member ids of the dispatch interface _Punct.
struct PunctIds {
    enum : std::int32_t {
        IdEntries = 0x68030000,    ///< Entries
        IdPunctColor = 0x68030001, ///< PunctColor
        IdBackColor = 0x68030002   ///< BackColor
    };
};

/// Punct's state and rules, on the figure of its face: Entries (one of the five marks, the dash
/// at first; any other text is refused and the dash written instead), PunctColor (the marks'
/// colour) and BackColor (the surface's), which marks are lit, what it shows, the save order and
/// the writes of Show. The widget Punct and the Qt Quick Punct are its faces.
class SEVLIT_WIDGETS_EXPORT PunctModel : public PunctIds {
public:
    /// Its members, with the save order and the writes of Show.
    static const ModelTable<PunctModel>& members();
    /// The order of the saved settings, and the writes of Show.
    ///@{
    static constexpr std::int32_t saveOrder[] = {IdBackColor, IdPunctColor, IdEntries};
    static constexpr std::int32_t showWrites[] = {IdPunctColor, IdEntries};
    ///@}

    /// The model of a new Punct on its face's figure (all four marks lit in PunctColor).
    PunctModel(Figure& figure, ModelListener& face);

    /// Entries, as last written or stored.
    const QString& entries() const { return entries_; }

    /// Entries: a text that is none of the five marks is refused (refusal()), then the dash is
    /// written; drawn and told to the face. before: what Entries held before the write (the
    /// face may have held a typed text meanwhile).
    void writeEntries(const QString& text, QString before);

    /// The name of the mark that the lit marks make ("двоеточие"); empty for none of the five.
    QString shownText() const;
    /// The refusal of a text that is no mark.
    static Refusal refusal();

private:
    friend struct ModelRows<PunctModel>;
    Figure& figure_;
    ModelListener& face_;
    QString entries_;
    platform::Color punctColor_ = defaults::PunctColor;
};

} // namespace sevlit
