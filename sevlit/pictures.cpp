/*
 * Supplies the library's pictures from two sources. Toolbox bitmaps are found by resource number
 * in a small table and loaded from Qt resources, while the about icon is painted pixel by pixel
 * from character maps. A map character's index in paletteKeys is also its index in iconPalette(),
 * so the two lists must keep the same order. An unknown number or size gives an empty result, not
 * an error.
 */
#include "pictures.h"

#include <QPixmap>

#include <array>

namespace sevlit {

namespace {

struct ToolboxFile {
    int resource;
    const char* path;
};

// The lookup in toolboxPicturePath() goes by number, so the order of the rows does not matter; a
// number without a row has no picture.
constexpr std::array<ToolboxFile, 4> toolboxFiles = {{
    {PunctPicture, ":/sevlit/toolbox/punct.bmp"},
    {NumPicture, ":/sevlit/toolbox/num.bmp"},
    {SecPicture, ":/sevlit/toolbox/sec.bmp"},
    {IndPicture, ":/sevlit/toolbox/ind.bmp"},
}};

// One letter a colour of the classic palette, '.' for transparent.
constexpr char paletteKeys[] = "KRGONPTSgrlYBMAW";

// A waiter's arm: the black sleeve from the lower left, the white cuff and hand, the grey tray
// on the palm and a cardboard box on the tray.
constexpr std::array<const char*, 32> icon32 = {
    "................................", "................................",
    "................................", "...........KKKKKKKKKKKKK........",
    "..........KYYYYYYYYYYYKRK.......", ".........KYYYYYYYYYYYKRRK.......",
    "........KKKKKKKKKKKKKRRRK.......", "........KOOOOOOOOOOOKRRRK.......",
    "........KOOOOOOOOOOOKRRRK.......", "........KOOOKKKKKOOOKRRRK.......",
    "........KOOOOOOOOOOOKRRRK.......", "........KOOOOOOOOOOOKRRK........",
    "........KOOOOOOOOOOOKRK.........", "........KKKKKKKKKKKKKK..........",
    "...KKKKKKKKKKKKKKKKKKKKKKKKKK...", "..KWSSSSSSSSSSSSSSSSSSSSSSSSgK..",
    "..KgggggggggggggggggggggggggggK.", "...KKKKKKKKKKKKKKKKKKKKKKKKKKK..",
    ".............KWWWWWWWWWWKK......", "............KWWWWWWWWgWWWWK.....",
    "...........KWWWWWWWWgWWWWK......", "..........KWWWWWWWWgWWWWK.......",
    ".........KWWWWWWKKKKKKKK........", "........KSSSSSSK................",
    ".......KSSSSSSK.................", "......KKKKKKKK..................",
    ".....KKKgKKKK...................", "....KKKgKKKK....................",
    "...KKKgKKKK.....................", "..KKKgKKKK......................",
    ".KKKgKKKK.......................", "KKKgKKKK........................",
};

// A drawing of its own, not a scaled icon32. Like there, each row must be as long as the map has
// rows.
constexpr std::array<const char*, 16> icon16 = {
    "................", "................", ".....KKKKKKK....", "....KYYYYYKRK...",
    "....KKKKKKRRK...", "....KOOOOKRRK...", "....KOOOOKRK....", "....KKKKKKK.....",
    ".KKKKKKKKKKKKKK.", ".KSSSSSSSSSSSSgK", "..KKKKKKKKKKKKK.", ".......KWWWWWK..",
    "......KWWWgWK...", ".....KSSKKKK....", "....KKKKK.......", "...KKgKK........",
};

// N is both the number of rows and the width. The type checks only the row count: a string shorter
// than N would be read past its end. Keys are case-sensitive: 'g' is index 8, the darker grey, and
// 'G' is index 2, green.
template <std::size_t N> QImage drawMap(const std::array<const char*, N>& rows) {
    QImage image(static_cast<int>(N), static_cast<int>(N), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and a character that is no palette key, such as '.', sets
    // none, so this fill is what makes those pixels transparent.
    image.fill(Qt::transparent);
    const QList<QRgb>& colors = iconPalette();
    for (std::size_t y = 0; y < N; ++y)
        for (std::size_t x = 0; x < N; ++x) {
            const char key = rows[y][x];
            for (int i = 0; i < 16; ++i)
                if (paletteKeys[i] == key)
                    image.setPixel(static_cast<int>(x), static_cast<int>(y), colors[i]);
        }
    return image;
}

} // namespace

QString toolboxPicturePath(int resource) {
    for (const ToolboxFile& f : toolboxFiles)
        if (f.resource == resource)
            return QString::fromLatin1(f.path);
    return {};
}

// An unknown number is answered before any file is tried.
QImage toolboxPicture(int resource) {
    const QString path = toolboxPicturePath(resource);
    return path.isEmpty() ? QImage() : QImage(path);
}

// Built at the first call and kept, so the reference stays valid for callers. Index 11, for
// example, is the yellow that the maps write as 'Y'.
const QList<QRgb>& iconPalette() {
    // In the order of paletteKeys.
    static const QList<QRgb> colors = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    return colors;
}

QImage aboutIconImage(int size) {
    if (size == 32)
        return drawMap(icon32);
    if (size == 16)
        return drawMap(icon16);
    return {};
}

// Both sizes go in, so that QIcon can pick the drawn 16 x 16 map for small places instead of
// shrinking the large one. QPixmap needs a running QGuiApplication.
QIcon aboutIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(aboutIconImage(32)));
    icon.addPixmap(QPixmap::fromImage(aboutIconImage(16)));
    return icon;
}

} // namespace sevlit
