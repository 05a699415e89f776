#pragma once

// Fonts in the stored settings of the ticker line and the button.
//
// One text: "family,size,weight,charset[,flag...]", for example "MS Sans Serif,8.25,400,204":
// family name (no comma), size in points (a decimal fraction allowed, more than 0 and at most
// 1000), weight from 0 to 1000 (0 means normal, 400; 700 is bold), character set from 0 to 255
// (204 is Cyrillic), then any of the flags italic, underline, strikeout. Blanks around each
// field are allowed, letter case of the flags is not significant.

#include <QFont>
#include <QString>

namespace outside {

struct FontValue {
    QString family;
    double pointSize = 8.25;
    int weight = 400;
    int charset = 204;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;

    friend bool operator==(const FontValue&, const FontValue&) = default;
};

// The font of both controls until their settings name another.
QString defaultFontText();

// Throws platform::Error (TypeMismatch) naming key and text when the text is malformed.
FontValue parseFontValue(QStringView key, QStringView text);
// The canonical text of a font value; parseFontValue reads it back unchanged.
QString formatFontValue(const FontValue& font);
// A font for drawing: the family, or when it is not installed a metric-compatible substitute,
// then fallbacks that carry the character set's glyphs. Sized from the platform's logical DPI.
QFont toQFont(const FontValue& font);

} // namespace outside
