#include "outside_controls.h"

#include "platform/component/error.h"
#include "platform/component/objects.h"
#include "platform/component/server.h"
#include "platform/forms/color.h"
#include "platform/forms/services.h"

#include <QFontDatabase>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using platform::Color;
using platform::Error;
using platform::MemberInfo;
using platform::MemberKind;
using platform::PropertyBag;
using platform::Variant;
using platform::VarType;

namespace outside {

namespace {

const QString defaultFontText = QStringLiteral("MS Sans Serif,8.25,400,204");

Error badFont(QStringView key, QStringView text, const QString& why) {
    return Error(Error::Code::TypeMismatch,
                 QStringLiteral("%1: font value \"%2\" %3 (expected \"family,size,weight,charset"
                                "[,italic][,underline][,strikeout]\", e.g. \"%4\")")
                     .arg(key, text, why, defaultFontText));
}

// Fonts that the stored designs name, the installed faces with the same metrics, and the
// face that carries every script when those are missing.
struct Substitute {
    const char* family;
    const char* face;
    const char* fallback;
    QFont::StyleHint hint;
};
constexpr Substitute substitutes[] = {
    {"MS Sans Serif", "Liberation Sans", "DejaVu Sans", QFont::SansSerif},
    {"Times New Roman", "Liberation Serif", "DejaVu Serif", QFont::Serif},
};

std::vector<platform::EventInfo> buttonEvents() {
    return {{QStringLiteral("Click"),
             platform::EventClick,
             {},
             QStringLiteral("The button was clicked")}};
}

} // namespace

// ---- Fonts

FontValue parseFontValue(QStringView key, QStringView text) {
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
    if (f.weight == 0)
        f.weight = 400;

    const QStringView charset = fields[3].trimmed();
    f.charset = charset.toInt(&ok);
    if (!ok || f.charset < 0 || f.charset > 255)
        throw badFont(key, text, QStringLiteral("has a bad character set \"%1\"").arg(charset));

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

QFont toQFont(const FontValue& f) {
    // A classic face that designs name goes straight to its metric-compatible substitute, then
    // a face with every script (Cyrillic for character set 204). The font database is not asked
    // whether they are installed: each such question makes fontconfig search its aliases, which
    // costs more than all the rest of the start-up, and Qt passes over a missing face anyway,
    // taking each glyph from the first face that has it. Any other family is taken as it is.
    QStringList families;
    QFont::StyleHint hint = QFont::AnyStyle;
    for (const Substitute& s : substitutes) {
        if (f.family.compare(QLatin1String(s.family), Qt::CaseInsensitive) != 0)
            continue;
        hint = s.hint;
        families << QLatin1String(s.face) << QLatin1String(s.fallback);
    }
    if (families.isEmpty())
        families << f.family;

    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    // Sized in the same pixels as the twips of the places and sizes.
    font.setPixelSize(
        std::max(1, static_cast<int>(std::lround(f.pointSize * platform::logicalDpiY() / 72.0))));
    font.setWeight(static_cast<QFont::Weight>(f.weight));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeout);
    return font;
}

// ---- Ticker line

const platform::ClassInfo& cooLineClassInfo() {
    static const platform::ClassInfo info = [] {
        platform::ClassInfo c;
        c.name = QStringLiteral("CooLine");
        c.progId = QStringLiteral("CooLinePrj.CooLine");
        c.kind = platform::ClassKind::Control;
        c.clsid = platform::Guid::fromString(u"{86D26A23-FF26-42C7-B922-EA6D1C121324}");
        c.interfaceName = QStringLiteral("_CooLine");
        c.iid = platform::Guid::fromString(u"{0C59DC44-D663-4AC7-A7AC-B176DCAC6154}");
        c.members = {
            {QStringLiteral("ForeColor"),
             MemberKind::Property,
             VarType::Color,
             CooLineForeColor,
             QStringLiteral("Colour of the text and the cursor"),
             {}},
            {QStringLiteral("Font"),
             MemberKind::Property,
             VarType::String,
             CooLineFont,
             QStringLiteral("Font as \"family,size,weight,charset[,italic]\""),
             {}},
            {QStringLiteral("Speed"),
             MemberKind::Property,
             VarType::Int16,
             CooLineSpeed,
             QStringLiteral("Milliseconds per typed character; 0 or less shows the text at once"),
             {}},
            {QStringLiteral("InsChr"),
             MemberKind::Property,
             VarType::Int16,
             CooLineInsChr,
             QStringLiteral("Character code of the cursor at the typing position; 0 for none"),
             {}},
            {QStringLiteral("Display"),
             MemberKind::Property,
             VarType::String,
             CooLineDisplay,
             QStringLiteral("Text of the line; setting it starts the typing again"),
             {}},
            {QStringLiteral("Replay"),
             MemberKind::Property,
             VarType::Bool,
             CooLineReplay,
             QStringLiteral("Type the text again after a pause at the end"),
             {}},
        };
        return c;
    }();
    return info;
}

CooLine::CooLine(QWidget* parent) : QWidget(parent), timer_(new platform::Timer(this)) {
    setObjectName(QStringLiteral("CooLine"));
    timer_->onTimer = [this] { tick(); };
    font_ = parseFontValue(u"Font", defaultFontText);
    setFont(toQFont(font_));
    restartTyping();
}

CooLine::~CooLine() = default;

void CooLine::initProperties() {
    display_.clear();
    speed_ = DefaultSpeed;
    insChr_ = DefaultInsChr;
    replay_ = false;
    font_ = parseFontValue(u"Font", defaultFontText);
    foreColor_ = 0x0000FF00;
    setFont(toQFont(font_));
    restartTyping();
}

void CooLine::readProperties(const PropertyBag& bag) {
    // Everything is read before anything changes, so a bad value leaves the line as it was.
    const QString display = bag.read(u"Display", Variant(QString())).toString();
    const std::int16_t speed = bag.read(u"Speed", Variant(DefaultSpeed)).toInt16();
    const std::int16_t insChr = bag.read(u"InsChr", Variant(DefaultInsChr)).toInt16();
    const bool replay = bag.read(u"Replay", Variant(false)).toBool();
    const FontValue font =
        parseFontValue(u"font", bag.read(u"Font", Variant(defaultFontText)).toString());
    const Color foreColor = bag.read(u"ForeColor", Variant::color(0x0000FF00)).toColor();

    display_ = display;
    speed_ = speed;
    insChr_ = insChr;
    replay_ = replay;
    font_ = font;
    foreColor_ = foreColor;
    setFont(toQFont(font_));
    restartTyping();
}

void CooLine::writeProperties(PropertyBag& bag) const {
    bag.write(QStringLiteral("Display"), Variant(display_), Variant(QString()));
    bag.write(QStringLiteral("Speed"), Variant(speed_), Variant(DefaultSpeed));
    bag.write(QStringLiteral("InsChr"), Variant(insChr_), Variant(DefaultInsChr));
    bag.write(QStringLiteral("Replay"), Variant(replay_), Variant(false));
    bag.write(QStringLiteral("Font"), Variant(formatFontValue(font_)), Variant(defaultFontText));
    bag.write(QStringLiteral("ForeColor"), Variant::color(foreColor_), Variant::color(0x0000FF00));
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
    return insChr_ != 0 && c.isPrint() ? c : QChar();
}

QString CooLine::shownText() const {
    if (phase_ != Phase::Typing)
        return display_;
    QString text = display_.left(typed_);
    if (const QChar c = cursorChar(); !c.isNull())
        text += c;
    return text;
}

void CooLine::restartTyping() {
    typed_ = 0;
    pauseLeft_ = 0;
    phase_ = speed_ > 0 ? Phase::Typing : Phase::Done;
    timer_->setInterval(std::max<int>(speed_, 0));
    updateTimer();
    update();
}

void CooLine::tick() {
    switch (phase_) {
    case Phase::Typing:
        if (typed_ < display_.size()) {
            ++typed_;
            // A surrogate pair is one character on the screen: type it in one step.
            if (typed_ < display_.size() && display_[typed_ - 1].isHighSurrogate())
                ++typed_;
        } else if (replay_) {
            phase_ = Phase::Pausing;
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
    timer_->setEnabled(phase_ != Phase::Done && isVisible());
}

Variant CooLine::getProperty(std::int32_t id) {
    switch (id) {
    case CooLineForeColor:
        return Variant::color(foreColor_);
    case CooLineFont:
        return Variant(formatFontValue(font_));
    case CooLineSpeed:
        return Variant(speed_);
    case CooLineInsChr:
        return Variant(insChr_);
    case CooLineDisplay:
        return Variant(display_);
    case CooLineReplay:
        return Variant(replay_);
    }
    return {};
}

void CooLine::setProperty(std::int32_t id, const Variant& value) {
    QString name;
    switch (id) {
    case CooLineForeColor:
        foreColor_ = value.toColor();
        name = QStringLiteral("ForeColor");
        break;
    case CooLineFont:
        font_ = parseFontValue(u"Font", value.toString());
        setFont(toQFont(font_));
        name = QStringLiteral("Font");
        break;
    case CooLineSpeed:
        speed_ = value.toInt16();
        name = QStringLiteral("Speed");
        restartTyping();
        break;
    case CooLineInsChr:
        insChr_ = value.toInt16();
        name = QStringLiteral("InsChr");
        break;
    case CooLineDisplay:
        display_ = value.toString();
        name = QStringLiteral("Display");
        restartTyping();
        break;
    case CooLineReplay:
        replay_ = value.toBool();
        name = QStringLiteral("Replay");
        if (!replay_ && phase_ == Phase::Pausing)
            phase_ = Phase::Done;
        updateTimer();
        break;
    default:
        return;
    }
    update();
    propertyChanged(name);
}

void CooLine::paintEvent(QPaintEvent*) {
    const QString text = shownText();
    if (text.isEmpty())
        return;
    QPainter p(this);
    p.setFont(font());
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
    event->accept();
}

// ---- Button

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
        c.members = {
            {QStringLiteral("Caption"),
             MemberKind::Property,
             VarType::String,
             AxButtonCaption,
             QStringLiteral("Text on the button"),
             {}},
            {QStringLiteral("BackColor"),
             MemberKind::Property,
             VarType::Color,
             AxButtonBackColor,
             QStringLiteral("Colour of the face"),
             {}},
            {QStringLiteral("ForeColor"),
             MemberKind::Property,
             VarType::Color,
             AxButtonForeColor,
             QStringLiteral("Colour of the caption"),
             {}},
            {QStringLiteral("Font"),
             MemberKind::Property,
             VarType::String,
             AxButtonFont,
             QStringLiteral("Font as \"family,size,weight,charset[,italic]\""),
             {}},
            {QStringLiteral("MaskColor"),
             MemberKind::Property,
             VarType::Color,
             AxButtonMaskColor,
             QStringLiteral("A face of this colour is left transparent"),
             {}},
            {QStringLiteral("ColorDarkShadow"),
             MemberKind::Property,
             VarType::Color,
             AxButtonColorDarkShadow,
             QStringLiteral("Bevel colour of the bottom and right edges"),
             {}},
            {QStringLiteral("ColorLightShadow"),
             MemberKind::Property,
             VarType::Color,
             AxButtonColorLightShadow,
             QStringLiteral("Bevel colour of the outer top and left edges"),
             {}},
            {QStringLiteral("ColorHighlight"),
             MemberKind::Property,
             VarType::Color,
             AxButtonColorHighlight,
             QStringLiteral("Bevel colour of the inner top and left edges"),
             {}},
            {QStringLiteral("Enabled"),
             MemberKind::Property,
             VarType::Bool,
             AxButtonEnabled,
             QStringLiteral("Whether the button takes clicks"),
             {}},
        };
        c.events = buttonEvents();
        return c;
    }();
    return info;
}

namespace {
struct ButtonDefaults {
    static constexpr Color backColor = 0x8000000F;
    static constexpr Color foreColor = 0x80000012;
    static constexpr Color maskColor = 0x00FF00FF;
    static constexpr Color darkShadow = 0x80000015;
    static constexpr Color lightShadow = 0x80000016;
    static constexpr Color highlight = 0x80000014;
};
} // namespace

AxButton::AxButton(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("axButton"));
    setFocusPolicy(Qt::StrongFocus);
    font_ = parseFontValue(u"Font", defaultFontText);
    setFont(toQFont(font_));
}

AxButton::~AxButton() = default;

void AxButton::initProperties() {
    caption_.clear();
    backColor_ = ButtonDefaults::backColor;
    foreColor_ = ButtonDefaults::foreColor;
    font_ = parseFontValue(u"Font", defaultFontText);
    maskColor_ = ButtonDefaults::maskColor;
    colorDarkShadow_ = ButtonDefaults::darkShadow;
    colorLightShadow_ = ButtonDefaults::lightShadow;
    colorHighlight_ = ButtonDefaults::highlight;
    setEnabled(true);
    setFont(toQFont(font_));
    update();
}

void AxButton::readProperties(const PropertyBag& bag) {
    auto color = [&bag](QStringView key, Color def) {
        return bag.read(key, Variant::color(def)).toColor();
    };
    // Everything is read before anything changes, so a bad value leaves the button as it was.
    const QString caption = bag.read(u"Caption", Variant(QString())).toString();
    const Color back = color(u"BackColor", ButtonDefaults::backColor);
    const Color fore = color(u"ForeColor", ButtonDefaults::foreColor);
    const FontValue font =
        parseFontValue(u"font", bag.read(u"Font", Variant(defaultFontText)).toString());
    const Color mask = color(u"MaskColor", ButtonDefaults::maskColor);
    const Color dark = color(u"ColorDarkShadow", ButtonDefaults::darkShadow);
    const Color light = color(u"ColorLightShadow", ButtonDefaults::lightShadow);
    const Color high = color(u"ColorHighlight", ButtonDefaults::highlight);
    const bool enabled = bag.read(u"Enabled", Variant(true)).toBool();

    caption_ = caption;
    backColor_ = back;
    foreColor_ = fore;
    font_ = font;
    maskColor_ = mask;
    colorDarkShadow_ = dark;
    colorLightShadow_ = light;
    colorHighlight_ = high;
    setEnabled(enabled);
    setFont(toQFont(font_));
    update();
}

void AxButton::writeProperties(PropertyBag& bag) const {
    auto color = [&bag](const QString& key, Color value, Color def) {
        bag.write(key, Variant::color(value), Variant::color(def));
    };
    bag.write(QStringLiteral("Caption"), Variant(caption_), Variant(QString()));
    color(QStringLiteral("BackColor"), backColor_, ButtonDefaults::backColor);
    color(QStringLiteral("ForeColor"), foreColor_, ButtonDefaults::foreColor);
    bag.write(QStringLiteral("Font"), Variant(formatFontValue(font_)), Variant(defaultFontText));
    color(QStringLiteral("MaskColor"), maskColor_, ButtonDefaults::maskColor);
    color(QStringLiteral("ColorDarkShadow"), colorDarkShadow_, ButtonDefaults::darkShadow);
    color(QStringLiteral("ColorLightShadow"), colorLightShadow_, ButtonDefaults::lightShadow);
    color(QStringLiteral("ColorHighlight"), colorHighlight_, ButtonDefaults::highlight);
    bag.write(QStringLiteral("Enabled"), Variant(!testAttribute(Qt::WA_ForceDisabled)),
              Variant(true));
}

void AxButton::onShow() {
    setFont(toQFont(font_));
    update();
}

void AxButton::onResize() {
    update();
}

Variant AxButton::getProperty(std::int32_t id) {
    switch (id) {
    case AxButtonCaption:
        return Variant(caption_);
    case AxButtonBackColor:
        return Variant::color(backColor_);
    case AxButtonForeColor:
        return Variant::color(foreColor_);
    case AxButtonFont:
        return Variant(formatFontValue(font_));
    case AxButtonMaskColor:
        return Variant::color(maskColor_);
    case AxButtonColorDarkShadow:
        return Variant::color(colorDarkShadow_);
    case AxButtonColorLightShadow:
        return Variant::color(colorLightShadow_);
    case AxButtonColorHighlight:
        return Variant::color(colorHighlight_);
    case AxButtonEnabled:
        return Variant(!testAttribute(Qt::WA_ForceDisabled));
    }
    return {};
}

void AxButton::setProperty(std::int32_t id, const Variant& value) {
    QString name;
    switch (id) {
    case AxButtonCaption:
        caption_ = value.toString();
        name = QStringLiteral("Caption");
        break;
    case AxButtonBackColor:
        backColor_ = value.toColor();
        name = QStringLiteral("BackColor");
        break;
    case AxButtonForeColor:
        foreColor_ = value.toColor();
        name = QStringLiteral("ForeColor");
        break;
    case AxButtonFont:
        font_ = parseFontValue(u"Font", value.toString());
        setFont(toQFont(font_));
        name = QStringLiteral("Font");
        break;
    case AxButtonMaskColor:
        maskColor_ = value.toColor();
        name = QStringLiteral("MaskColor");
        break;
    case AxButtonColorDarkShadow:
        colorDarkShadow_ = value.toColor();
        name = QStringLiteral("ColorDarkShadow");
        break;
    case AxButtonColorLightShadow:
        colorLightShadow_ = value.toColor();
        name = QStringLiteral("ColorLightShadow");
        break;
    case AxButtonColorHighlight:
        colorHighlight_ = value.toColor();
        name = QStringLiteral("ColorHighlight");
        break;
    case AxButtonEnabled:
        setEnabled(value.toBool());
        name = QStringLiteral("Enabled");
        break;
    default:
        return;
    }
    update();
    propertyChanged(name);
}

void AxButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor back = platform::toQColor(backColor_);
    const QRect r = rect();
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
    if (pressed_) {
        std::swap(outerTopLeft, outerBottomRight);
        std::swap(innerTopLeft, innerBottomRight);
    }
    auto ring = [&p](const QRect& box, const QColor& topLeft, const QColor& bottomRight) {
        if (box.width() < 2 || box.height() < 2)
            return;
        p.fillRect(QRect(box.left(), box.top(), box.width() - 1, 1), topLeft);
        p.fillRect(QRect(box.left(), box.top() + 1, 1, box.height() - 2), topLeft);
        p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), bottomRight);
        p.fillRect(QRect(box.right(), box.top(), 1, box.height() - 1), bottomRight);
    };
    ring(r, outerTopLeft, outerBottomRight);
    ring(r.adjusted(1, 1, -1, -1), innerTopLeft, innerBottomRight);

    const QRect inside = r.adjusted(2, 2, -2, -2);
    QColor fore = platform::toQColor(foreColor_);
    if (pressed_) {
        // A pressed key glows faintly in its caption's colour, as a lit panel key would.
        QColor glow = fore;
        glow.setAlphaF(0.12f);
        p.fillRect(inside, glow);
    }
    if (!isEnabled())
        fore.setAlphaF(0.45f);
    if (hasFocus()) {
        QColor dots = fore;
        dots.setAlphaF(0.35f);
        p.setPen(QPen(dots, 1, Qt::DotLine));
        p.drawRect(inside.adjusted(1, 1, -2, -2));
    }
    p.setFont(font());
    p.setPen(fore);
    p.drawText(pressed_ ? inside.translated(1, 1) : inside, Qt::AlignCenter | Qt::TextSingleLine,
               caption_);
}

bool AxButton::takesClicks() const {
    return isVisible() && isEnabled();
}

void AxButton::setPressed(bool on) {
    if (pressed_ == on)
        return;
    pressed_ = on;
    update();
}

void AxButton::click() {
    // The last thing done: the handler may hide, disable or even close the button's window.
    raiseEvent(platform::EventClick);
}

void AxButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !takesClicks())
        return;
    mouseDown_ = true;
    setPressed(true);
}

void AxButton::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (mouseDown_)
        setPressed(rect().contains(event->position().toPoint()));
}

void AxButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !mouseDown_)
        return;
    mouseDown_ = false;
    setPressed(spaceDown_);
    if (takesClicks() && rect().contains(event->position().toPoint()))
        click();
}

void AxButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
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
        QWidget::keyPressEvent(event);
    }
}

void AxButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat() || !spaceDown_)
        return;
    spaceDown_ = false;
    setPressed(mouseDown_);
    if (takesClicks())
        click();
}

void AxButton::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    mouseDown_ = spaceDown_ = false;
    setPressed(false);
}

void AxButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    spaceDown_ = false;
    setPressed(mouseDown_);
    update();
}

void AxButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        mouseDown_ = spaceDown_ = false;
        setPressed(false);
    }
}

} // namespace outside

// ---- Registration

namespace {
using namespace outside;

// Locks that hosts take on the factories; the classes live as long as the program.
platform::ServerModule module;

template <class T> class OutsideFactory : public platform::ClassFactory {
public:
    platform::Dispatch* createInstance(QWidget* parent) override { return new T(parent); }
    void lockServer(bool lock) override { module.lock(lock); }
};

OutsideFactory<CooLine> cooLineFactory;
OutsideFactory<AxButton> axButtonFactory;
} // namespace

void registerOutsideControls() {
    platform::registerClassObject(cooLineClassInfo().clsid, cooLineClassInfo().progId,
                                  &cooLineFactory);
    platform::registerClassObject(axButtonClassInfo().clsid, axButtonClassInfo().progId,
                                  &axButtonFactory);
}
