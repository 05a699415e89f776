#pragma once

// The faces that stand for a font family that a design or a stored setting names.
//
// The classic faces go to their metric-compatible substitutes (fonts-liberation), so that texts
// fill their boxes as designed, then to a face with every script (Cyrillic among them). The font
// database is not asked what is installed: each such question makes fontconfig search its
// aliases, which costs more than the rest of a window's start, and Qt passes over a missing face
// anyway, taking each glyph from the first face that has it. Any other family is taken as it is.

#include "platform/export.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace platform {

struct PLATFORM_EXPORT FontFaces {
    QStringList families;
    // The kind of face that the family is, for Qt's own fallback.
    QFont::StyleHint hint = QFont::AnyStyle;
};

PLATFORM_EXPORT FontFaces fontFacesFor(const QString& family);

} // namespace platform
