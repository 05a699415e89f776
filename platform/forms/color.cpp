/*
 * Translates between 32-bit colour values and QColor. A plain value is unpacked byte by byte; a
 * system colour goes by its index through systemTable to a group and role of the application
 * palette. Packing a QColor gives a plain value, so a system colour that makes the round trip no
 * longer follows the theme. The converter registered with Qt's meta-type system takes the same
 * path as a direct call.
 */
#include "color.h"

#include <QGuiApplication>
#include <QMetaType>
#include <QPalette>

namespace platform {

namespace {

// A row's position is its system colour index, so the rows must keep the order of SystemColor.
// Index 25 has no enumerator; its row holds the place with NoRole and a null name.
struct SystemEntry {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    const char16_t* name;
};

// Where each entry of the table lives in a Qt palette.
const SystemEntry systemTable[SysColorCount] = {
    {QPalette::Active, QPalette::Button, u"Полоса прокрутки"},
    {QPalette::Active, QPalette::Dark, u"Рабочий стол"},
    {QPalette::Active, QPalette::Highlight, u"Заголовок активного окна"},
    {QPalette::Inactive, QPalette::Mid, u"Заголовок неактивного окна"},
    {QPalette::Active, QPalette::Window, u"Меню"},
    {QPalette::Active, QPalette::Base, u"Окно"},
    {QPalette::Active, QPalette::Shadow, u"Рамка окна"},
    {QPalette::Active, QPalette::WindowText, u"Текст меню"},
    {QPalette::Active, QPalette::Text, u"Текст окна"},
    {QPalette::Active, QPalette::HighlightedText, u"Текст заголовка"},
    {QPalette::Active, QPalette::Button, u"Граница активного окна"},
    {QPalette::Inactive, QPalette::Button, u"Граница неактивного окна"},
    {QPalette::Active, QPalette::Mid, u"Фон приложения"},
    {QPalette::Active, QPalette::Highlight, u"Выделение"},
    {QPalette::Active, QPalette::HighlightedText, u"Выделенный текст"},
    {QPalette::Active, QPalette::Button, u"Поверхность кнопки"},
    {QPalette::Active, QPalette::Dark, u"Тень кнопки"},
    {QPalette::Disabled, QPalette::Text, u"Недоступный текст"},
    {QPalette::Active, QPalette::ButtonText, u"Текст кнопки"},
    {QPalette::Inactive, QPalette::WindowText, u"Текст неактивного заголовка"},
    {QPalette::Active, QPalette::Light, u"Блик кнопки"},
    {QPalette::Active, QPalette::Shadow, u"Тёмная тень"},
    {QPalette::Active, QPalette::Midlight, u"Светлая грань"},
    {QPalette::Active, QPalette::ToolTipText, u"Текст подсказки"},
    {QPalette::Active, QPalette::ToolTipBase, u"Фон подсказки"},
    {QPalette::Active, QPalette::NoRole, nullptr},
    {QPalette::Active, QPalette::Link, u"Ссылка"},
    {QPalette::Active, QPalette::Highlight, u"Градиент активного заголовка"},
    {QPalette::Inactive, QPalette::Mid, u"Градиент неактивного заголовка"},
    {QPalette::Active, QPalette::Highlight, u"Выделение в меню"},
    {QPalette::Active, QPalette::Window, u"Строка меню"},
};

} // namespace

QColor toQColor(Color value) {
    if (isSystemColor(value)) {
        // The low 24 bits are the index: 0x80000005 gives 5, the Base role, while 0x8000001F gives
        // 31, which is past the table and comes out black.
        const auto index = static_cast<int>(value & 0x00FFFFFFu);
        if (index >= SysColorCount || systemTable[index].role == QPalette::NoRole)
            return QColor(0, 0, 0);
        const SystemEntry& e = systemTable[index];
        // The palette is read on each call, so a caller that keeps the QColor keeps the old
        // theme's colour.
        return QGuiApplication::palette().color(e.group, e.role);
    }
    // Red is the lowest byte: 0x000080FF gives red 255, green 128, blue 0.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

Color fromQColor(const QColor& color) {
    // A colour held as HSV or CMYK is brought to RGB first. Alpha is dropped and the high byte
    // stays 0, so the result is never taken for a system colour.
    const QColor c = color.toRgb();
    return static_cast<Color>(c.red()) | static_cast<Color>(c.green()) << 8 |
           static_cast<Color>(c.blue()) << 16;
}

void registerColorValueConversion() {
    // Here, in the library that every host links and none unloads: Qt keeps the function. Both
    // types are Qt's own, for which registerConverter() takes no function: Qt's conversions
    // between them come first, and there is none from uint to QColor.
    static const bool registered = [] {
        const QMetaType from = QMetaType::fromType<uint>();
        const QMetaType to = QMetaType::fromType<QColor>();
        // Qt refuses a second converter for the same pair of types, so one that is there already
        // is left in place.
        return QMetaType::hasRegisteredConverterFunction(from, to) ||
               QMetaType::registerConverterFunction(
                   [](const void* value, void* color) {
                       *static_cast<QColor*>(color) = toQColor(*static_cast<const uint*>(value));
                       return true;
                   },
                   from, to);
    }();
    (void)registered;
}

QString systemColorName(int index) {
    if (index < 0 || index >= SysColorCount || !systemTable[index].name)
        return {};
    return QString::fromUtf16(systemTable[index].name);
}

} // namespace platform
