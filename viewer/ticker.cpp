/*
 * Reveals a line of text step by step, driven by one timer. The state is a phase, a count of typed
 * code units and a pause countdown: tick() advances them, shownText() turns them into the string
 * that paintEvent() draws, and updateTimer() works out from phase and visibility whether the timer
 * runs. Property writes arrive through the setters in members(), which store the value, restart
 * the typing where the old progress no longer fits, and end in changed(). Code that alters the
 * phase has to call updateTimer() afterwards, or the timer keeps its old state.
 */
#include "ticker.h"

#include "platform/forms/accessible.h"
#include "platform/forms/color.h"
#include "platform/forms/timer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using platform::Color;
using platform::Variant;
using platform::VarType;

namespace outside {

namespace {

// A heading, named by the line's whole text.
class CooLineAccessible : public QAccessibleWidget {
public:
    explicit CooLineAccessible(CooLine* line) : QAccessibleWidget(line, QAccessible::Heading) {}
    QString text(QAccessible::Text t) const override {
        // A name set explicitly on the widget wins; the line's text is only the fallback.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const CooLine*>(widget())->display();
        return QAccessibleWidget::text(t);
    }
};

// The order of the saved settings.
constexpr std::int32_t saveOrder[] = {CooLineDisplay, CooLineSpeed, CooLineInsChr,
                                      CooLineReplay,  CooLineFont,  CooLineForeColor};

} // namespace

// In each entry, set serves a single write and also repaints and notifies, while load only stores
// the field. Loading several settings therefore does not restart the typing for each one; the
// function at the end of the table does that once.
const platform::MemberTable<CooLine>& CooLine::members() {
    static const platform::MemberTable<CooLine> table(
        {
            {.name = u"ForeColor",
             .id = CooLineForeColor,
             .type = VarType::Color,
             .help = "Colour of the text and the cursor",
             .get = [](const CooLine& c) { return Variant::color(c.foreColor_); },
             .set =
                 [](CooLine& c, const Variant& v) {
                     c.foreColor_ = v.toColor();
                     c.changed(CooLineForeColor);
                 },
             .byDefault = Variant::color(DefaultForeColor),
             .load = [](CooLine& c, const Variant& v) { c.foreColor_ = v.toColor(); }},
            {.name = u"Font",
             .id = CooLineFont,
             .type = VarType::String,
             .help = "Font as \"family,size,weight,charset[,italic]\"",
             .get = [](const CooLine& c) { return Variant(formatFontValue(c.font_)); },
             .set =
                 [](CooLine& c, const Variant& v) {
                     c.font_ = parseFontValue(u"Font", v.toString());
                     c.setFont(toQFont(c.font_));
                     c.changed(CooLineFont);
                 },
             .byDefault = Variant(defaultFontText()),
             .load = [](CooLine& c,
                        const Variant& v) { c.font_ = parseFontValue(u"font", v.toString()); },
             .check = [](const Variant& v) { parseFontValue(u"font", v.toString()); }},
            {.name = u"Speed",
             .id = CooLineSpeed,
             .type = VarType::Int16,
             .help = "Milliseconds per typed character; 0 or less shows the text at once",
             .get = [](const CooLine& c) { return Variant(c.speed_); },
             .set =
                 [](CooLine& c, const Variant& v) {
                     c.speed_ = v.toInt16();
                     // Speed decides both the phase and the timer's interval, so a new value
                     // starts over: from 100 to 0 the whole text appears at once, from 0 to 50 it
                     // is typed from the first character.
                     c.restartTyping();
                     c.changed(CooLineSpeed);
                 },
             .byDefault = Variant(DefaultSpeed),
             .load = [](CooLine& c, const Variant& v) { c.speed_ = v.toInt16(); }},
            {.name = u"InsChr",
             .id = CooLineInsChr,
             .type = VarType::Int16,
             .help = "Character code of the cursor at the typing position; 0 for none",
             .get = [](const CooLine& c) { return Variant(c.insChr_); },
             .set =
                 [](CooLine& c, const Variant& v) {
                     c.insChr_ = v.toInt16();
                     c.changed(CooLineInsChr);
                 },
             .byDefault = Variant(DefaultInsChr),
             .load = [](CooLine& c, const Variant& v) { c.insChr_ = v.toInt16(); }},
            {.name = u"Display",
             .id = CooLineDisplay,
             .type = VarType::String,
             .help = "Text of the line; setting it starts the typing again",
             .get = [](const CooLine& c) { return Variant(c.display_); },
             .set =
                 [](CooLine& c, const Variant& v) {
                     c.display_ = v.toString();
                     c.restartTyping();
                     // The accessible name falls back to this text, so a listening client has to
                     // hear that it changed.
                     if (QAccessible::isActive()) {
                         QAccessibleEvent named(&c, QAccessible::NameChanged);
                         QAccessible::updateAccessibility(&named);
                     }
                     c.changed(CooLineDisplay);
                 },
             .byDefault = Variant(QString()),
             .load = [](CooLine& c, const Variant& v) { c.display_ = v.toString(); }},
            {.name = u"Replay",
             .id = CooLineReplay,
             .type = VarType::Bool,
             .help = "Type the text again after a pause at the end",
             .get = [](const CooLine& c) { return Variant(c.replay_); },
             .set =
                 [](CooLine& c, const Variant& v) {
                     c.replay_ = v.toBool();
                     // Without this the running pause would count down and type the text once more
                     // although Replay is now off.
                     if (!c.replay_ && c.phase_ == Phase::Pausing)
                         c.phase_ = Phase::Done;
                     c.updateTimer();
                     c.changed(CooLineReplay);
                 },
             .byDefault = Variant(false),
             .load = [](CooLine& c, const Variant& v) { c.replay_ = v.toBool(); }},
        },
        saveOrder,
        // Once the settings are in: the font for drawing, and the typing from the start.
        [](CooLine& c) {
            c.setFont(toQFont(c.font_));
            c.restartTyping();
        });
    return table;
}

const platform::ClassInfo& cooLineClassInfo() {
    static const platform::ClassInfo info = [] {
        platform::ClassInfo c;
        c.name = QStringLiteral("CooLine");
        c.progId = QStringLiteral("CooLinePrj.CooLine");
        c.kind = platform::ClassKind::Control;
        c.clsid = platform::Guid::fromString(u"{86D26A23-FF26-42C7-B922-EA6D1C121324}");
        c.interfaceName = QStringLiteral("_CooLine");
        c.iid = platform::Guid::fromString(u"{0C59DC44-D663-4AC7-A7AC-B176DCAC6154}");
        c.members = CooLine::members().info();
        return c;
    }();
    return info;
}

// The timer is created in the initialiser list because the table's closing function reaches it
// through restartTyping(), so it must exist before members().init() is called.
CooLine::CooLine(QWidget* parent) : QWidget(parent), timer_(new platform::Timer(this)) {
    platform::installAccessibleFactory();
    setObjectName(QStringLiteral("CooLine"));
    timer_->onTimer = [this] { tick(); };
    // The defaults, as InitProperties gives them.
    members().init(*this);
}

CooLine::~CooLine() = default;

// Each call makes a new object and keeps no pointer to it, so its lifetime is the caller's
// concern.
QAccessibleInterface* CooLine::makeAccessible() {
    return new CooLineAccessible(this);
}

void CooLine::changed(std::int32_t id) {
    update();
    propertyChanged(id);
}

void CooLine::onShow() {
    setFont(toQFont(font_));
    updateTimer();
    update();
}

void CooLine::onResize() {
    update();
}

QChar CooLine::cursorChar() const {
    const QChar c(static_cast<char16_t>(insChr_));
    // The cast maps negative codes to the upper half of the 16-bit range: 95 gives "_", while -1
    // becomes U+FFFF, which is not printable. Zero and unprintable codes yield the null QChar,
    // which shownText() takes as no cursor.
    return insChr_ != 0 && c.isPrint() ? c : QChar();
}

QString CooLine::shownText() const {
    if (phase_ != Phase::Typing)
        return display_;
    // With "abc", two units typed and the cursor 95 this gives "ab_".
    QString text = display_.left(typed_);
    if (const QChar c = cursorChar(); !c.isNull())
        text += c;
    return text;
}

void CooLine::restartTyping() {
    typed_ = 0;
    pauseLeft_ = 0;
    // The phase is set before updateTimer() reads it. A speed of 0 or less goes straight to Done,
    // so the interval clamped to 0 below never runs.
    phase_ = speed_ > 0 ? Phase::Typing : Phase::Done;
    timer_->setInterval(std::max<int>(speed_, 0));
    updateTimer();
    update();
}

void CooLine::tick() {
    switch (phase_) {
    case Phase::Typing:
        // The end is noticed one tick after the last character: "ab" is typed in two ticks and the
        // third leaves Typing, so the cursor stays behind the full text for one interval.
        if (typed_ < display_.size()) {
            // Counts UTF-16 units, not characters. The size is checked again before the second
            // step, so a lone high surrogate at the end cannot push the count past the text.
            ++typed_;
            // A surrogate pair is one character on the screen: type it in one step.
            if (typed_ < display_.size() && display_[typed_ - 1].isHighSurrogate())
                ++typed_;
        } else if (replay_) {
            phase_ = Phase::Pausing;
            // The pause runs on the typing interval and so scales with Speed: 20 ticks at 100 ms
            // last about two seconds.
            pauseLeft_ = ReplayPauseTicks;
        } else {
            phase_ = Phase::Done;
        }
        break;
    case Phase::Pausing:
        if (--pauseLeft_ <= 0) {
            typed_ = 0;
            phase_ = Phase::Typing;
        }
        break;
    case Phase::Done:
        break;
    }
    updateTimer();
    update();
}

void CooLine::updateTimer() {
    // Stopping leaves the typed count and the pause countdown untouched, which is what lets a line
    // shown again continue where it was.
    timer_->setEnabled(phase_ != Phase::Done && isVisible());
}

void CooLine::paintEvent(QPaintEvent*) {
    const QString text = shownText();
    if (text.isEmpty())
        return;
    QPainter p(this);
    p.setFont(font());
    // The colour is converted at each paint, so a new ForeColor needs only a repaint, whereas a
    // new Font must also go through setFont().
    p.setPen(platform::toQColor(foreColor_));
    // Left-aligned, so that the start always shows. Centred on the height, a font taller than
    // the line loses only its leading and descenders, not the tops or feet of its capitals.
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void CooLine::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateTimer();
}

void CooLine::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateTimer();
}

void CooLine::mousePressEvent(QMouseEvent* event) {
    // QWidget's own handler would ignore the press and Qt would then offer it to the parent, so
    // the base class is not called.
    event->accept();
}

} // namespace outside
