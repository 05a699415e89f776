#pragma once

#include "platform/component/variant.h"
#include "platform/export.h"

#include <QColor>
#include <QString>

namespace platform {

// The classic system colour table: a colour value 0x80000000 + index stands for one of these.
enum SystemColor : int {
    SysScrollBar = 0,
    SysDesktop = 1,
    SysActiveCaption = 2,
    SysInactiveCaption = 3,
    SysMenu = 4,
    SysWindow = 5,
    SysWindowFrame = 6,
    SysMenuText = 7,
    SysWindowText = 8,
    SysCaptionText = 9,
    SysActiveBorder = 10,
    SysInactiveBorder = 11,
    SysAppWorkspace = 12,
    SysHighlight = 13,
    SysHighlightText = 14,
    SysButtonFace = 15,
    SysButtonShadow = 16,
    SysGrayText = 17,
    SysButtonText = 18,
    SysInactiveCaptionText = 19,
    SysButtonHighlight = 20,
    Sys3DDarkShadow = 21,
    Sys3DLight = 22,
    SysInfoText = 23,
    SysInfoBackground = 24,
    SysHotLight = 26,
    SysGradientActiveCaption = 27,
    SysGradientInactiveCaption = 28,
    SysMenuHighlight = 29,
    SysMenuBar = 30,
    SysColorCount = 31,
};

inline constexpr Color systemColor(int index) {
    return 0x80000000u + static_cast<Color>(index);
}
// The system colours that the controls' and windows' defaults are made of, as colour values.
namespace syscolors {
inline constexpr Color Window = systemColor(SysWindow);
inline constexpr Color WindowText = systemColor(SysWindowText);
inline constexpr Color ButtonFace = systemColor(SysButtonFace);
inline constexpr Color ButtonText = systemColor(SysButtonText);
inline constexpr Color ButtonHighlight = systemColor(SysButtonHighlight);
inline constexpr Color DarkShadow3D = systemColor(Sys3DDarkShadow);
inline constexpr Color Light3D = systemColor(Sys3DLight);
} // namespace syscolors

inline constexpr bool isSystemColor(Color c) {
    return (c & 0xFF000000u) == 0x80000000u;
}

// The colour that a colour value stands for. 0x00BBGGRR is taken as it is (a high byte other
// than 0x80 is ignored); a system colour comes from the application palette, so it follows the
// desktop's theme. An index outside the table gives black.
PLATFORM_EXPORT QColor toQColor(Color value);

// The colour value of a plain colour (0x00BBGGRR).
PLATFORM_EXPORT Color fromQColor(const QColor& color);

// Lets Qt's property system write a colour value where it is asked for a QColor: a uint
// QVariant converts to toQColor() of it. A .ui file of an older release holds the colours of
// the controls as such numbers (<UInt>65280</UInt>). Once per process; later calls do nothing.
PLATFORM_EXPORT void registerColorValueConversion();

// Index 0 to SysColorCount - 1: the name under which a chooser shows a system colour (empty for
// an unused index).
PLATFORM_EXPORT QString systemColorName(int index);

} // namespace platform
