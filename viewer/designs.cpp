/*
 * Holds the pieces that window designs are put together from, so that their buttons, ticker and
 * text boxes look alike, and the call that announces a window's content. The design functions only
 * return descriptions and create no control. button() wraps buttonSettings() in a control entry;
 * mainTicker() and lawTextBox() give theirs fixed names, by which a window can find them.
 */
#include "designs.h"

#include "platform/forms/accessible.h"
#include "platform/forms/color.h"
#include "platform/forms/form.h"

namespace designs {

using platform::Variant;

// Only the caption and the highlight differ between buttons. The dark shadow is white and the
// light shadow grey, so on a dark face the bottom and right edges of a raised button come out
// brighter than the top and left.
platform::PropertyBag buttonSettings(const QString& caption, platform::Color highlight) {
    return platform::settingsBag({
        {QStringLiteral("caption"), Variant(caption)},
        {QStringLiteral("backcolor"), Variant(std::int32_t(Black))},
        {QStringLiteral("forecolor"), Variant(std::int32_t(Green))},
        {QStringLiteral("font"), Variant("Times New Roman,12,400,204")},
        {QStringLiteral("maskcolor"), Variant::color(platform::syscolors::ButtonFace)},
        {QStringLiteral("colordarkshadow"), Variant(std::int32_t(0x00FFFFFF))},
        {QStringLiteral("colorlightshadow"), Variant(std::int32_t(0x00C0C0C0))},
        {QStringLiteral("colorhighlight"), Variant(static_cast<std::int32_t>(highlight))},
    });
}

// Its right edge lies at 120 + 5535 = 5655, so the window has to be wider than that.
platform::ControlDesign mainTicker() {
    return {.kind = platform::ControlKind::Hosted,
            .name = QStringLiteral("CooLine1"),
            .left = 120,
            .top = 120,
            .width = 5535,
            .height = 375,
            .classId = QStringLiteral("CooLinePrj.CooLine"),
            .settings = platform::settingsBag({
                {QStringLiteral("display"), Variant(ProgramName)},
                {QStringLiteral("speed"), Variant(std::int16_t(50))},
                {QStringLiteral("inschr"), Variant(std::int16_t(95))},
                {QStringLiteral("replay"), Variant(false)},
                {QStringLiteral("font"), Variant("MS Sans Serif,8.25,400,204")},
                {QStringLiteral("forecolor"), Variant(std::int32_t(Green))},
            })};
}

// The classId has to match the progId in axButtonClassInfo(). visible is only the starting state,
// which a window may change later through the control's site.
platform::ControlDesign button(const QString& name, double left, double top, double width,
                               double height, bool visible, const QString& caption,
                               platform::Color highlight) {
    return {.kind = platform::ControlKind::Hosted,
            .name = name,
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .visible = visible,
            .classId = QStringLiteral("axButtonControl.axButton"),
            .settings = buttonSettings(caption, highlight)};
}

// The same family, size and charset as in the main ticker's font text; the weight is left at
// FontSpec's default.
platform::FontSpec defaultTextFont() {
    return {.family = QStringLiteral("MS Sans Serif"), .pointSize = 8.25, .charset = 204};
}

// The caller chooses only the place and size. The name is fixed, so a window that finds its
// controls by name can hold one such box.
platform::ControlDesign lawTextBox(double left, double top, double width, double height) {
    return {.kind = platform::ControlKind::TextBox,
            .name = QStringLiteral("Text1"),
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            // A screen reader says this, then the law.
            .accessibleName = QStringLiteral("Закон"),
            .backColor = Black,
            .foreColor = Green,
            .font = defaultTextFont(),
            .scrollBars = platform::ScrollBars::None,
            .mousePointer = platform::MousePointer::Arrow};
}

// The heading becomes the window's accessible name and the text its description, replacing the
// previous ones. Both are set before the notice goes out, so whoever reacts to it reads the new
// words.
void announce(platform::Form& window, const QString& heading, const QString& text) {
    window.setAccessibleName(heading);
    window.setAccessibleDescription(text);
    // Once open: heard now, not only when the window is read again.
    platform::notifyAnnouncementChanged(window);
}

} // namespace designs
