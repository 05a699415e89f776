#pragma once

// Window designs as data.
//
// A window (or any surface that holds controls) is described by a table written in C++ next to
// its code: the window's own settings and one ControlDesign per control, all places and sizes in
// twips. Every field has a default, so a design names only what differs; with C++20 designated
// initializers the fields must be named in the order in which they are declared here.
//
//     platform::FormDesign aboutDesign() {
//         using namespace platform;
//         return {
//             .name = "About",
//             .title = "About",
//             .border = BorderStyle::None,
//             .backColor = 0x000000,
//             .clientWidth = 3630, .clientHeight = 2535,
//             .showInTaskbar = false,
//             .controls = {
//                 {.kind = ControlKind::Hosted, .name = "axButton3",
//                  .left = 120, .top = 960, .width = 3375, .height = 495,
//                  .classId = "axButtonControl.axButton",
//                  .settings = settingsBag({{"caption", "Об авторе."}})},
//                 {.kind = ControlKind::TextBox, .name = "Text1",
//                  .left = 120, .top = 480, .width = 3375, .height = 1335, .visible = false,
//                  .backColor = 0x000000, .foreColor = 0x00FF00,
//                  .locked = true, .scrollBars = ScrollBars::Vertical,
//                  .mousePointer = MousePointer::Custom, .mouseIcon = ":/viewer/pointer.png"},
//                 {.kind = ControlKind::Label, .name = "lblTitle", .index = 0, ...},
//                 {.kind = ControlKind::Timer, .name = "Timer1", .interval = 1000},
//             }};
//     }
//
// The list order is the tab order (unless tabIndex says otherwise) and the stacking order
// (later controls lie above earlier ones, unless zOrder says otherwise).

#include "color.h"
#include "platform/export.h"

#include "platform/component/propertybag.h"
#include "platform/component/variant.h"

#include <QFont>
#include <QIcon>
#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

enum class ControlKind { TextBox, Label, CheckBox, Picture, Line, Timer, Hosted };

enum class BorderStyle {
    None,        // no frame and no title bar
    FixedDialog, // title bar with a close box only; not resizable
};

enum class ScrollBars { None, Horizontal, Vertical, Both };

enum class MousePointer {
    Default, // what the control shows by itself (the I-beam over a text box)
    Arrow,   // the standard arrow
    Custom,  // the picture named by mouseIcon
};

// A font as a design names it. An empty family and a zero size keep the default font.
// The character set (204 Cyrillic, 0 Western, ...) is kept for those who read it back; Qt's
// fonts cover every script, so it does not change the glyphs.
struct PLATFORM_EXPORT FontSpec {
    QString family{};
    double pointSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int charset = 0;

    bool isDefault() const {
        return family.isEmpty() && pointSize <= 0 && !bold && !italic && !underline;
    }
    // base with what this font names changed.
    QFont toQFont(const QFont& base) const;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct PLATFORM_EXPORT ControlDesign {
    ControlKind kind = ControlKind::TextBox;
    QString name{};
    int index = -1; // >= 0: an element of the control array `name`

    // Place and size in twips, relative to the surface's client area (not for a line or a timer).
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    // A line: from (x1, y1) to (x2, y2), twips.
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;

    int tabIndex = -1; // -1: its place in the list
    int zOrder = 0;    // higher lies above; equal values keep the list order
    bool visible = true;
    bool enabled = true; // a timer: running
    // What assistive technology (a screen reader) calls the control; empty: what its kind says.
    QString accessibleName{};

    QString text{};                   // text box content; label and check box caption
    std::optional<Color> backColor{}; // empty: the kind's usual colour
    std::optional<Color> foreColor{}; // text colour; a line's colour
    FontSpec font{};

    // Text box.
    bool locked = false; // read only: the user can select and scroll, not type
    ScrollBars scrollBars = ScrollBars::None;
    MousePointer mousePointer = MousePointer::Default;
    QString
        mouseIcon{}; // picture (a resource path) of a custom pointer; its hot spot is its centre

    // Label.
    bool autoSize = false;    // grows and shrinks to its text, on one line
    bool transparent = false; // the surface shows through around the text

    // Check box: 0 unchecked, 1 checked, 2 greyed.
    int value = 0;

    // Picture.
    QString picture{}; // resource path or file
    bool stretch = false;
    bool border = false; // a thin single line around it

    // Line: width in pixels.
    int lineWidth = 1;

    // Timer: interval in milliseconds (0: it does not tick).
    int interval = 0;

    // Hosted component control: its programmatic id ("Sevlit.Num") or its class id in braces.
    QString classId{};
    // Its stored settings. Without any, the control initialises itself (InitProperties);
    // with them (even an empty bag) it reads them (ReadProperties).
    std::optional<PropertyBag> settings{};
};

struct PLATFORM_EXPORT FormDesign {
    QString name{}; // the form name: one loaded form at a time has it
    QString title{};
    BorderStyle border = BorderStyle::None;
    Color backColor = syscolors::ButtonFace;
    double clientWidth = 0; // twips
    double clientHeight = 0;
    bool centred = true; // centred on the screen when first shown
    bool showInTaskbar = true;
    bool topmost = false;
    QString iconPath{}; // resource path of the window icon
    QIcon icon{};       // or the icon itself (wins over iconPath)
    // A screen reader reads the window as a dialog as it opens: its accessible name (else its
    // title), then its accessible description, with no key pressed. Without it the window is a
    // plain container that is announced by its title alone.
    bool announced = false;
    std::vector<ControlDesign> controls{};
};

// Stored settings written as a list: settingsBag({{"backcolor", 0}, {"max", 20}}).
PLATFORM_EXPORT PropertyBag settingsBag(std::initializer_list<std::pair<QString, Variant>> entries);

} // namespace platform
