/*
 * Builds a borderless demo window from a design table and gives it behaviour. The design is handed
 * to the base form, which creates the controls; the constructor then finds them by name and
 * attaches handlers. The names in the table and in the lookups must therefore stay the same. Lamp
 * clicks, timer ticks and typed text each update or end the window through these handlers, which
 * count in the form's own fields. A double click on the background opens a property sheet for the
 * lamp.
 */
#include "example_form.h"

#include "platform/forms/controls.h"
#include "platform/forms/eventloop.h"
#include "platform/forms/timer.h"
#include "platform/hosting/controlsite.h"
#include "platform/hosting/propertysheet.h"

#include <QPainter>
#include <QPixmap>

using namespace platform;

namespace example {

namespace {

// The picture of Image1, drawn by code: a yellow lamp on light grey, 16 × 15.
QPixmap lampPicture() {
    // The small size is the picture's own; Image1 has stretch set and enlarges it.
    QPixmap p(16, 15);
    p.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter painter(&p);
    // Without a pen the shapes get no outline, so the rectangle covers exactly 4 × 3 pixels. The
    // ellipse ends at row 10 and the base starts at row 11, right under it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0xFF, 0x00));
    painter.drawEllipse(3, 1, 10, 10);
    painter.setBrush(QColor(0x40, 0x40, 0x40));
    painter.drawRect(6, 11, 4, 3);
    return p;
}

} // namespace

// Measures are twips, 15 to the pixel, so 6000 × 4200 is a window of 400 × 280 pixels. Colours
// hold red in the lowest byte: 0x0000FFFF is yellow and 0x00C000C0 purple.
FormDesign design(const QString& lampClass) {
    // Shared by both title labels, because the shadow effect needs letters of the same shape and
    // size.
    const FontSpec title{
        .family = "Times New Roman", .pointSize = 18, .bold = true, .charset = 204};
    // Some values work in pairs. The titles are 30 twips, or 2 pixels, apart both ways. The lines
    // at 1485 and 1500 fall on neighbouring pixel rows, 99 and 100, which gives the etched look.
    // The value 1 of chkTopmost matches topmost = true; change both together, since the
    // constructor only reacts to clicks and does not bring them into line.
    return {
        .name = "Example",
        .title = "forms-demo-example",
        .border = BorderStyle::None,
        .backColor = 0x00000000,
        .clientWidth = 6000,
        .clientHeight = 4200,
        .showInTaskbar = false,
        .topmost = true,
        .controls = {
            {.kind = ControlKind::Picture,
             .name = "Image1",
             .left = 180,
             .top = 240,
             .width = 540,
             .height = 525,
             .stretch = true,
             .border = true},
            {.kind = ControlKind::Label,
             .name = "lblTitle",
             .index = 1,
             .left = 1020,
             .top = 210,
             .width = 2400,
             .height = 540,
             .zOrder = 1,
             .text = "Пример формы",
             .foreColor = 0x00C000C0,
             .font = title,
             .autoSize = true,
             .transparent = true},
            {.kind = ControlKind::Label,
             .name = "lblTitle",
             .index = 0,
             .left = 1050,
             .top = 240,
             .width = 2400,
             .height = 540,
             .text = "Пример формы",
             .foreColor = 0x0000FFFF,
             .font = title,
             .autoSize = true,
             .transparent = true},
            {.kind = ControlKind::Label,
             .name = "lblVersion",
             .left = 1050,
             .top = 900,
             .width = 825,
             .height = 195,
             .text = "Версия 1.1",
             .foreColor = 0x00FFFF00,
             .autoSize = true,
             .transparent = true},
            {.kind = ControlKind::Line,
             .name = "Line1",
             .index = 1,
             .x1 = 90,
             .y1 = 1485,
             .x2 = 5900,
             .y2 = 1485,
             .zOrder = 1,
             .foreColor = 0x00808080},
            {.kind = ControlKind::Line,
             .name = "Line1",
             .index = 0,
             .x1 = 105,
             .y1 = 1500,
             .x2 = 5900,
             .y2 = 1500,
             .foreColor = 0x00FFFFFF,
             .lineWidth = 2},
            {.kind = ControlKind::TextBox,
             .name = "Text1",
             .left = 120,
             .top = 1680,
             .width = 3600,
             .height = 1455,
             .text = "Нажмите на лампу, перетащите окно за фон или наберите end.",
             .backColor = 0x00000000,
             .foreColor = 0x0000FF00,
             .scrollBars = ScrollBars::Vertical,
             .mousePointer = MousePointer::Arrow},
            {.kind = ControlKind::Hosted,
             .name = "Lamp1",
             .left = 3960,
             .top = 1680,
             .width = 1800,
             .height = 735,
             .classId = lampClass,
             .settings = settingsBag({{"Caption", "Лампа"}, {"Color", 0x0000FFFF}, {"Level", 3}})},
            {.kind = ControlKind::CheckBox,
             .name = "chkTopmost",
             .left = 3960,
             .top = 2640,
             .width = 1800,
             .height = 315,
             .text = "Поверх всех",
             .backColor = 0x00000000,
             .foreColor = 0x0000FF00,
             .value = 1},
            {.kind = ControlKind::Label,
             .name = "lblStatus",
             .left = 120,
             .top = 3420,
             .width = 5760,
             .height = 300,
             .text = "Тиков: 0",
             .foreColor = 0x0000FF00,
             .transparent = true},
            {.kind = ControlKind::Timer, .name = "Timer1", .interval = 1000},
        }};
}

// The base builds every control first, the lamp included, so the lookups below find them. If the
// lamp's class is not registered, the base throws and none of this body runs.
ExampleForm::ExampleForm(const QString& lampClass) : Form(design(lampClass)) {
    picture(u"Image1").setPixmap(lampPicture());
    // The window has no border and so no title bar to drag; a press on the background starts the
    // move instead.
    onMouseDown = [this](MouseArgs&) { beginMove(); };
    onDblClick = [this] { editLamp(); };
    // All the lamp's events come through this one handler, and a single click raises several of
    // them. Testing for EventClick counts it once. The counter goes up before it is shown, so the
    // first click reads 1.
    site(*this, u"Lamp1").onEvent = [this](std::int32_t id, std::span<Variant>) {
        if (id == EventClick)
            textBox(u"Text1").setText(QStringLiteral("Лампа нажата: %1").arg(++lampClicks));
    };
    // The handler runs when the box already has its new value, so the window follows the tick: 1
    // is topmost, anything else is not.
    checkBox(u"chkTopmost").onClick = [this] { setTopmost(checkBox(u"chkTopmost").value() == 1); };
    timer(u"Timer1").onTimer = [this] {
        label(u"lblStatus").setText(QStringLiteral("Тиков: %1").arg(++ticks));
    };
    // The whole text must equal "end", in lower case. Typing it after the starting text does
    // nothing; that text has to be replaced.
    textBox(u"Text1").onChange = [this] {
        if (textBox(u"Text1").text() == QLatin1String("end"))
            endProgram();
    };
}

// The sheet takes a list of objects and here gets one, the lamp's site, so edits reach the control
// through its site. This form is the sheet's parent.
void ExampleForm::editLamp() {
    showPropertySheet({&site(*this, u"Lamp1")}, this, {standardColorPageId()});
}

} // namespace example
