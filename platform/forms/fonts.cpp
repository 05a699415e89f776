#include "fonts.h"

namespace platform {

namespace {

struct Substitute {
    const char* family;
    const char* face;
    const char* fallback;
    QFont::StyleHint hint;
};

constexpr Substitute substitutes[] = {
    {"MS Sans Serif", "Liberation Sans", "DejaVu Sans", QFont::SansSerif},
    {"Arial", "Liberation Sans", "DejaVu Sans", QFont::SansSerif},
    {"Times New Roman", "Liberation Serif", "DejaVu Serif", QFont::Serif},
    {"Courier New", "Liberation Mono", "DejaVu Sans Mono", QFont::TypeWriter},
};

} // namespace

FontFaces fontFacesFor(const QString& family) {
    for (const Substitute& s : substitutes)
        if (family.compare(QLatin1String(s.family), Qt::CaseInsensitive) == 0)
            return {{QLatin1String(s.face), QLatin1String(s.fallback)}, s.hint};
    return {{family}, QFont::AnyStyle};
}

} // namespace platform
