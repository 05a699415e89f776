#pragma once

#include "ticker.h"

#include "platform/component/control.h"
#include "platform/component/propertybag.h"
#include "platform/component/variant.h"
#include "platform/forms/design.h"
#include "sevlit/identity.h"

#include <QString>

namespace platform {
class Form;
}

// What the viewer's window designs share: the stored settings of its ticker lines and buttons.
namespace designs {

inline constexpr platform::Color Black = 0x00000000;
inline constexpr platform::Color Green = 0x0000FF00;

// Sevlit.Num, bound by its class id as a built host does.
inline const QString NumClassId = QString::fromUtf16(sevlit::ids::NumClass);

// Member id of the ticker line's display text.
inline constexpr std::int32_t TickerDisplay = outside::CooLineDisplay;
// The button's click event.
inline constexpr std::int32_t ButtonClick = platform::EventClick;

// A button of the viewer: black face, green text, "Times New Roman" 12 pt Cyrillic.
platform::PropertyBag buttonSettings(const QString& caption, platform::Color highlight);

// The ticker line of the main and extended windows, CooLine1 at the top.
platform::ControlDesign mainTicker();

// The runtime's classic default face of text boxes: "MS Sans Serif" 8.25 pt, Cyrillic.
platform::FontSpec defaultTextFont();

// A button of the viewer placed on a window.
platform::ControlDesign button(const QString& name, double left, double top, double width,
                               double height, bool visible, const QString& caption,
                               platform::Color highlight);

// The text box of the main and extended windows: editable, no scroll bars, green on black, the
// default font, the arrow pointer.
platform::ControlDesign lawTextBox(double left, double top, double width, double height);

// The heading of a window that shows no topic yet.
inline const QString ProgramName = QStringLiteral("Законы Тилво");

// What a screen reader says as the window opens (the windows are announced, as their designs
// say): the heading as the window's name, then the text; a change while it is open is spoken
// as a notification with the same name and text. The window's title stays as designed.
void announce(platform::Form& window, const QString& heading, const QString& text);

} // namespace designs
