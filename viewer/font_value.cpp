/*
 * Turns the one-line font text of stored settings into a FontValue and back, and a FontValue into
 * a QFont for drawing. Parsing takes the fields from left to right and throws at the first bad
 * one, so a caller gets either a complete value or an error. The functions share no state and can
 * be called in any order.
 */
#include "font_value.h"

#include "platform/component/error.h"
#include "platform/forms/fonts.h"
#include "platform/forms/twips.h"

#include <QList>

#include <algorithm>
#include <cmath>

using platform::Error;

namespace outside {

namespace {

// Builds the error and leaves the throw to the caller. All four texts go into one arg() call, so a
// "%1" inside the user's own text is not taken for a placeholder.
Error badFont(QStringView key, QStringView text, const QString& why) {
    return Error(Error::Code::TypeMismatch,
                 QStringLiteral("%1: font value \"%2\" %3 (expected \"family,size,weight,charset"
                                "[,italic][,underline][,strikeout]\", e.g. \"%4\")")
                     .arg(key, text, why, defaultFontText()));
}

} // namespace

QString defaultFontText() {
    return QStringLiteral("MS Sans Serif,8.25,400,204");
}

FontValue parseFontValue(QStringView key, QStringView text) {
    // Empty fields are kept: "Arial,,400,204" still has four and fails on its size, instead of the
    // weight moving into that place.
    const QList<QStringView> fields = text.split(u',');
    if (fields.size() < 4)
        throw badFont(key, text, QStringLiteral("has too few fields"));
    FontValue f;
    f.family = fields[0].trimmed().toString();
    if (f.family.isEmpty())
        throw badFont(key, text, QStringLiteral("has no family name"));

    bool ok = false;
    const QStringView size = fields[1].trimmed();
    f.pointSize = size.toDouble(&ok);
    if (!ok || !std::isfinite(f.pointSize) || f.pointSize <= 0 || f.pointSize > 1000)
        throw badFont(key, text, QStringLiteral("has a bad size \"%1\"").arg(size));

    const QStringView weight = fields[2].trimmed();
    f.weight = weight.toInt(&ok);
    if (!ok || f.weight < 0 || f.weight > 1000)
        throw badFont(key, text, QStringLiteral("has a bad weight \"%1\"").arg(weight));
    // Stored as 400, so texts with weight 0 and weight 400 give equal values.
    if (f.weight == 0)
        f.weight = 400;

    const QStringView charset = fields[3].trimmed();
    f.charset = charset.toInt(&ok);
    if (!ok || f.charset < 0 || f.charset > 255)
        throw badFont(key, text, QStringLiteral("has a bad character set \"%1\"").arg(charset));

    // Flags may come in any order and repeat without effect. A trailing comma yields an empty
    // flag, which is refused as unknown.
    for (qsizetype i = 4; i < fields.size(); ++i) {
        const QStringView flag = fields[i].trimmed();
        if (flag.compare(u"italic", Qt::CaseInsensitive) == 0)
            f.italic = true;
        else if (flag.compare(u"underline", Qt::CaseInsensitive) == 0)
            f.underline = true;
        else if (flag.compare(u"strikeout", Qt::CaseInsensitive) == 0)
            f.strikeout = true;
        else
            throw badFont(key, text, QStringLiteral("has an unknown flag \"%1\"").arg(flag));
    }
    return f;
}

// Flags are written in a fixed order whatever order they were read in:
// "Arial,12,0,204,UNDERLINE,italic" comes back as "Arial,12,400,204,italic,underline".
QString formatFontValue(const FontValue& f) {
    QString text = QStringLiteral("%1,%2,%3,%4")
                       .arg(f.family, QString::number(f.pointSize, 'g', 6))
                       .arg(f.weight)
                       .arg(f.charset);
    if (f.italic)
        text += QStringLiteral(",italic");
    if (f.underline)
        text += QStringLiteral(",underline");
    if (f.strikeout)
        text += QStringLiteral(",strikeout");
    return text;
}

// The family name alone selects the faces; the character set is not used here. Points become whole
// pixels: at 96 dpi, 8.25 pt gives 8.25 * 96 / 72 = 11. The lower bound of 1 is there because Qt
// refuses a pixel size of zero.
QFont toQFont(const FontValue& f) {
    // The family goes to the faces that stand for it (platform/forms/fonts.h).
    const platform::FontFaces faces = platform::fontFacesFor(f.family);
    QFont font;
    font.setFamilies(faces.families);
    font.setStyleHint(faces.hint);
    // Sized in the same pixels as the twips of the places and sizes.
    font.setPixelSize(
        std::max(1, static_cast<int>(std::lround(f.pointSize * platform::logicalDpiY() / 72.0))));
    font.setWeight(static_cast<QFont::Weight>(f.weight));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeout);
    return font;
}

} // namespace outside
