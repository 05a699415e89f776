/*
 * Implements a push button that is both a Qt widget and a hosted control with a table of
 * properties. Property writes store a value and pass through changed(), which asks for a repaint
 * and reports the id. The mouse and keyboard handlers track what is held in mouseDown_ and
 * spaceDown_, while pressed_ holds only what is drawn. Every route to a click, assistive
 * technology's included, checks takesClicks() and ends in click(). Losing visibility, focus or the
 * enabled state drops the holds that can no longer finish.
 */
#include "button.h"

#include "platform/forms/accessible.h"
#include "platform/forms/color.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using platform::Color;
using platform::Variant;
using platform::VarType;

namespace outside {

namespace {

// A push button, named by its caption; its press is a click.
class AxButtonAccessible : public QAccessibleWidget {
public:
    explicit AxButtonAccessible(AxButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}
    // The cast holds because the constructor accepts nothing but an AxButton.
    AxButton* button() const { return static_cast<AxButton*>(widget()); }
    QString text(QAccessible::Text t) const override {
        // A name set on the widget itself wins; the caption stands in only when there is none.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->caption();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        // Press comes first, followed by the base's own actions, such as taking the focus.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    // press() makes its own check, so the action does nothing on a hidden or disabled button.
    void doAction(const QString& action) override {
        if (action == pressAction())
            button()->press();
        else
            QAccessibleWidget::doAction(action);
    }
};

// The order of the saved settings: the table's.
constexpr std::int32_t saveOrder[] = {
    AxButtonCaption,   AxButtonBackColor,       AxButtonForeColor,        AxButtonFont,
    AxButtonMaskColor, AxButtonColorDarkShadow, AxButtonColorLightShadow, AxButtonColorHighlight,
    AxButtonEnabled};

} // namespace

// A colour of the button's drawing, kept in a field of its own: a write draws the button again.
template <platform::Color AxButton::*field, std::int32_t id>
platform::Member<AxButton> AxButton::colorMember(const char16_t* name, const char* help,
                                                 platform::Color byDefault) {
    // Field and id are template parameters so that the lambdas can use them without capturing
    // anything. set is the live write, with repaint and notice; load only stores, because the
    // table's closing step redraws once after all settings are in.
    return {.name = name,
            .id = id,
            .type = VarType::Color,
            .help = help,
            .get = [](const AxButton& c) { return Variant::color(c.*field); },
            .set =
                [](AxButton& c, const Variant& v) {
                    c.*field = v.toColor();
                    c.changed(id);
                },
            .byDefault = Variant::color(byDefault),
            .load = [](AxButton& c, const Variant& v) { c.*field = v.toColor(); }};
}

// The table is built on the first call and shared by all buttons, so its lambdas keep no state and
// work on the button passed to them.
const platform::MemberTable<AxButton>& AxButton::members() {
    static const platform::MemberTable<AxButton> table(
        {
            {.name = u"Caption",
             .id = AxButtonCaption,
             .type = VarType::String,
             .help = "Text on the button",
             .get = [](const AxButton& c) { return Variant(c.caption_); },
             .set =
                 [](AxButton& c, const Variant& v) {
                     c.caption_ = v.toString();
                     // The new caption is stored before the event goes out, so a client that
                     // answers by asking for the name reads the new one. The event is built only
                     // while assistive technology is active.
                     if (QAccessible::isActive()) {
                         QAccessibleEvent named(&c, QAccessible::NameChanged);
                         QAccessible::updateAccessibility(&named);
                     }
                     c.changed(AxButtonCaption);
                 },
             .byDefault = Variant(QString()),
             .load = [](AxButton& c, const Variant& v) { c.caption_ = v.toString(); }},
            colorMember<&AxButton::backColor_, AxButtonBackColor>(
                u"BackColor", "Colour of the face", DefaultBackColor),
            colorMember<&AxButton::foreColor_, AxButtonForeColor>(
                u"ForeColor", "Colour of the caption", DefaultForeColor),
            {.name = u"Font",
             .id = AxButtonFont,
             .type = VarType::String,
             .help = "Font as \"family,size,weight,charset[,italic]\"",
             .get = [](const AxButton& c) { return Variant(formatFontValue(c.font_)); },
             .set =
                 [](AxButton& c, const Variant& v) {
                     // font_ is what get turns back into text, and setFont() gives the widget the
                     // same font for drawing, so the two have to change together. load sets only
                     // font_ and leaves setFont() to the closing step.
                     c.font_ = parseFontValue(u"Font", v.toString());
                     c.setFont(toQFont(c.font_));
                     c.changed(AxButtonFont);
                 },
             .byDefault = Variant(defaultFontText()),
             .load = [](AxButton& c,
                        const Variant& v) { c.font_ = parseFontValue(u"font", v.toString()); },
             .check = [](const Variant& v) { parseFontValue(u"font", v.toString()); }},
            colorMember<&AxButton::maskColor_, AxButtonMaskColor>(
                u"MaskColor", "A face of this colour is left transparent", DefaultMaskColor),
            colorMember<&AxButton::colorDarkShadow_, AxButtonColorDarkShadow>(
                u"ColorDarkShadow", "Bevel colour of the bottom and right edges",
                DefaultDarkShadow),
            colorMember<&AxButton::colorLightShadow_, AxButtonColorLightShadow>(
                u"ColorLightShadow", "Bevel colour of the outer top and left edges",
                DefaultLightShadow),
            colorMember<&AxButton::colorHighlight_, AxButtonColorHighlight>(
                u"ColorHighlight", "Bevel colour of the inner top and left edges",
                DefaultHighlight),
            {.name = u"Enabled",
             .id = AxButtonEnabled,
             .type = VarType::Bool,
             .help = "Whether the button takes clicks",
             .get =
                 [](const AxButton& c) { return Variant(!c.testAttribute(Qt::WA_ForceDisabled)); },
             .set =
                 [](AxButton& c, const Variant& v) {
                     // setEnabled(false) sets WA_ForceDisabled, the flag that get reads.
                     // isEnabled() would also turn false under a disabled parent; the flag tells
                     // only what was set on this button.
                     c.setEnabled(v.toBool());
                     c.changed(AxButtonEnabled);
                 },
             .byDefault = Variant(true),
             .load = [](AxButton& c, const Variant& v) { c.setEnabled(v.toBool()); }},
        },
        saveOrder,
        // Once the settings are in: the font for drawing, and the button drawn afresh.
        [](AxButton& c) {
            c.setFont(toQFont(c.font_));
            c.update();
        });
    return table;
}

// Built once, on the first call. The member list is taken from the same table that serves reads
// and writes, so the description and the behaviour cannot drift apart.
const platform::ClassInfo& axButtonClassInfo() {
    static const platform::ClassInfo info = [] {
        platform::ClassInfo c;
        c.name = QStringLiteral("axButton");
        c.progId = QStringLiteral("axButtonControl.axButton");
        c.kind = platform::ClassKind::Control;
        c.clsid = platform::Guid::fromString(u"{A5349198-1886-4DD2-9ABE-490C92597470}");
        c.interfaceName = QStringLiteral("_axButton");
        c.iid = platform::Guid::fromString(u"{BD754BC5-A6B3-4D23-80E0-88F58FEF5C77}");
        c.eventInterfaceName = QStringLiteral("__axButton");
        c.eventIid = platform::Guid::fromString(u"{6F1D7554-6000-4874-BD5F-8370CEEA3547}");
        c.members = AxButton::members().info();
        c.events = {{QStringLiteral("Click"),
                     platform::EventClick,
                     {},
                     QStringLiteral("The button was clicked")}};
        return c;
    }();
    return info;
}

AxButton::AxButton(QWidget* parent) : QWidget(parent) {
    platform::installAccessibleFactory();
    setObjectName(QStringLiteral("axButton"));
    // Strong focus lets both Tab and a mouse click give the button the focus, which the Space and
    // Enter handling depends on.
    setFocusPolicy(Qt::StrongFocus);
    // The defaults, as InitProperties gives them.
    members().init(*this);
}

AxButton::~AxButton() = default;

QAccessibleInterface* AxButton::makeAccessible() {
    return new AxButtonAccessible(this);
}

// Clicks at once, without showing the button pressed.
void AxButton::press() {
    if (takesClicks())
        click();
}

// Callers store the new value first: update() only queues a repaint, but propertyChanged() may
// lead the site to read the property at once.
void AxButton::changed(std::int32_t id) {
    update();
    propertyChanged(id);
}

void AxButton::onShow() {
    setFont(toQFont(font_));
    update();
}

void AxButton::onResize() {
    update();
}

// Paints from back to front: face, bevel, glow, focus dots, caption. The bevel and glow are
// translucent, so they need the face beneath them already painted.
void AxButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor back = platform::toQColor(backColor_);
    const QRect r = rect();
    // Compares the converted colours, so a system colour matches a plain one that comes out the
    // same. On a match nothing is filled and the parent shows through.
    if (back != platform::toQColor(maskColor_))
        p.fillRect(r, back);

    // The bevel lies over the face at part strength, so that even white edges read as a soft
    // rim on a dark panel.
    auto faded = [](Color value, double strength) {
        QColor c = platform::toQColor(value);
        c.setAlphaF(static_cast<float>(strength));
        return c;
    };
    QColor outerTopLeft = faded(colorLightShadow_, 0.4);
    QColor innerTopLeft = faded(colorHighlight_, 0.3);
    QColor outerBottomRight = faded(colorDarkShadow_, 0.4);
    QColor innerBottomRight = faded(colorDarkShadow_, 0.15);
    // Swapping the finished colours moves their strengths too: pressed, the inner top and left
    // edges are drawn at 0.15 instead of 0.3.
    if (pressed_) {
        std::swap(outerTopLeft, outerBottomRight);
        std::swap(innerTopLeft, innerBottomRight);
    }
    // Draws a one-pixel frame whose four strips do not overlap, since a translucent corner painted
    // twice would stand out. For a 10 by 10 box the strips cover 9, 8, 10 and 9 pixels, 36 in all,
    // which is exactly its outline.
    auto ring = [&p](const QRect& box, const QColor& topLeft, const QColor& bottomRight) {
        // Below two pixels the opposite edges would fall on each other; the inner box of a tiny
        // button can even have a negative size.
        if (box.width() < 2 || box.height() < 2)
            return;
        p.fillRect(QRect(box.left(), box.top(), box.width() - 1, 1), topLeft);
        p.fillRect(QRect(box.left(), box.top() + 1, 1, box.height() - 2), topLeft);
        p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), bottomRight);
        p.fillRect(QRect(box.right(), box.top(), 1, box.height() - 1), bottomRight);
    };
    ring(r, outerTopLeft, outerBottomRight);
    ring(r.adjusted(1, 1, -1, -1), innerTopLeft, innerBottomRight);

    // What the two rings leave free: a 100 by 30 button has 96 by 26 inside.
    const QRect inside = r.adjusted(2, 2, -2, -2);
    QColor fore = platform::toQColor(foreColor_);
    if (pressed_) {
        // A pressed key glows faintly in its caption's colour, as a lit panel key would.
        QColor glow = fore;
        glow.setAlphaF(0.12f);
        p.fillRect(inside, glow);
    }
    // Fades the caption only: the glow is already painted, and the focus dots set their own alpha.
    if (!isEnabled())
        fore.setAlphaF(0.45f);
    if (hasFocus()) {
        QColor dots = fore;
        dots.setAlphaF(0.35f);
        p.setPen(QPen(dots, 1, Qt::DotLine));
        // drawRect() with a one-pixel pen reaches one pixel beyond the rectangle's width and
        // height, hence -2 on the far sides against 1 on the near ones. The dots then keep one
        // pixel from the bevel all round.
        p.drawRect(inside.adjusted(1, 1, -2, -2));
    }
    p.setFont(font());
    p.setPen(fore);
    // Without a mnemonic flag an ampersand in the caption is drawn as it stands, and line breaks
    // are drawn as spaces.
    p.drawText(pressed_ ? inside.translated(1, 1) : inside, Qt::AlignCenter | Qt::TextSingleLine,
               caption_);
}

// Both tests take in the parents: a button in a hidden or disabled window takes no clicks either.
bool AxButton::takesClicks() const {
    return isVisible() && isEnabled();
}

// The early return spares a repaint for every mouse move of a drag.
void AxButton::setPressed(bool on) {
    if (pressed_ == on)
        return;
    pressed_ = on;
    update();
}

// Callers check takesClicks() and clear their hold flag before calling, and touch nothing of the
// button afterwards.
void AxButton::click() {
    // The last thing done: the handler may hide, disable or even close the button's window.
    raiseEvent(platform::EventClick);
}

// Other buttons are accepted too, which keeps their presses from reaching the parent, but only the
// left one starts a hold.
void AxButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !takesClicks())
        return;
    mouseDown_ = true;
    setPressed(true);
}

void AxButton::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // Dragging out lifts the drawing but keeps the hold, so coming back inside shows the button
    // pressed again.
    if (mouseDown_)
        setPressed(rect().contains(event->position().toPoint()));
}

void AxButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !mouseDown_)
        return;
    // The hold ends before the click, as the handler may do anything to the button. It stays drawn
    // pressed if Space is still down.
    mouseDown_ = false;
    setPressed(spaceDown_);
    // Asked again because the button may have changed since the press; a release outside cancels
    // the click.
    if (takesClicks() && rect().contains(event->position().toPoint()))
        click();
}

void AxButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
        // Space only arms the button here and clicks on release. Auto-repeats are swallowed, so
        // holding Space or Enter gives one click, not a series.
        if (!event->isAutoRepeat() && takesClicks()) {
            spaceDown_ = true;
            setPressed(true);
        }
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        if (!event->isAutoRepeat() && takesClicks())
            click();
        return;
    default:
        // The base ignores keys it has no use for, which lets them travel on to the parent.
        QWidget::keyPressEvent(event);
    }
}

void AxButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
    // A held key can send repeated releases, and only the real one counts. Without spaceDown_,
    // Space went down elsewhere or the focus was lost meanwhile, so there is no click.
    if (event->isAutoRepeat() || !spaceDown_)
        return;
    spaceDown_ = false;
    setPressed(mouseDown_);
    if (takesClicks())
        click();
}

// Drops both holds, so that the button does not come back drawn pressed or click on a release
// whose press came before it was hidden.
void AxButton::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    mouseDown_ = spaceDown_ = false;
    setPressed(false);
}

// The release of Space will now go to another widget, so that hold is dropped, while a mouse hold
// carries on. The extra update() removes the focus dots even when setPressed() finds nothing to
// change.
void AxButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    spaceDown_ = false;
    setPressed(mouseDown_);
    update();
}

void AxButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The event also comes on enabling, when there is no hold to drop.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        mouseDown_ = spaceDown_ = false;
        setPressed(false);
    }
}

} // namespace outside
