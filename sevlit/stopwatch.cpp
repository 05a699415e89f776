#include "stopwatch.h"

#include "identity.h"
#include "kit.h"
#include "rules.h"

#include "platform/forms/beep.h"
#include "platform/forms/color.h"

namespace sevlit {

using platform::Variant;
using platform::VarType;

namespace {

using rules::zeroTime;

static_assert(Sec::DigitCount == figures::clockDigitLefts.size());
static_assert(Sec::DotCount == figures::clockDots.size());

// The order of the saved settings, and of the writes of Show.
constexpr std::int32_t saveOrder[] = {Sec::IdSecOn,        Sec::IdSecColor, Sec::IdBackColor,
                                      Sec::IdTrafficRoute, Sec::IdValue,    Sec::IdStartTime};
constexpr std::int32_t showWrites[] = {Sec::IdSecColor, Sec::IdBackColor, Sec::IdStartTime,
                                       Sec::IdTrafficRoute};

} // namespace

const platform::MemberTable<Sec>& Sec::members() {
    static const platform::MemberTable<Sec> table(
        {
            {.name = u"SecOn",
             .id = IdSecOn,
             .type = VarType::Bool,
             .help = "Включение/выключение секундомера",
             .get = [](const Sec& c) { return Variant(c.secOn()); },
             .set = [](Sec& c, const Variant& v) { c.setSecOn(v.toBool()); },
             .notify = [](Sec& c) { emit c.secOnChanged(c.secOn()); },
             .byDefault = Variant(false),
             .load = [](Sec& c, const Variant& v) { c.timer1_.setEnabled(v.toBool()); },
             // Timer1 stays as it is: off in a new instance.
             .keptByInit = true},
            {.name = u"SecColor",
             .id = IdSecColor,
             .type = VarType::Color,
             .help = "Цвет секундомера",
             .get = [](const Sec& c) { return Variant::color(c.secColor_); },
             .set = [](Sec& c, const Variant& v) { c.setSecColor(v.toColor()); },
             .notify = [](Sec& c) { emit c.secColorChanged(c.secColor()); },
             .byDefault = savedColor(defaults::SecColor),
             .load = [](Sec& c, const Variant& v) { c.secColor_ = v.toColor(); }},
            {.name = u"BackColor",
             .id = IdBackColor,
             .type = VarType::Color,
             .help = "Фоновый цвет",
             .get = [](const Sec& c) { return Variant::color(c.backColor_); },
             .set = [](Sec& c, const Variant& v) { c.setBackColor(v.toColor()); },
             .notify = [](Sec& c) { emit c.backColorChanged(c.backColor()); },
             .byDefault = savedColor(ButtonFace),
             .load = [](Sec& c, const Variant& v) { c.backColor_ = v.toColor(); }},
            {.name = u"StartTime",
             .id = IdStartTime,
             .type = VarType::String,
             .help = "Начальные установки времени",
             .get = [](const Sec& c) { return Variant(c.startTime_); },
             .set = [](Sec& c, const Variant& v) { c.setStartTime(v.toString()); },
             .notify = [](Sec& c) { emit c.startTimeChanged(c.startTime_); },
             .byDefault = Variant(zeroTime()),
             // Checked at the next Show.
             .load = [](Sec& c, const Variant& v) { c.startTime_ = v.toString(); }},
            {.name = u"TrafficRoute",
             .id = IdTrafficRoute,
             .type = VarType::Int32,
             .help = "Направление движения времени (прямой, обратный)",
             .typeName = u"constTraffic",
             .get = [](const Sec& c) { return Variant(c.trafficRoute_); },
             .set = [](Sec& c, const Variant& v) { c.setTrafficRoute(v.toInt32()); },
             .notify = [](Sec& c) { emit c.trafficRouteChanged(c.trafficRoute()); },
             .byDefault = Variant(std::int32_t(Forvard)),
             .load = [](Sec& c, const Variant& v) { c.trafficRoute_ = v.toInt32(); }},
            {.name = u"Value",
             .id = IdValue,
             .type = VarType::String,
             .help = "Возвращает текущее состояние секундомера (только для чтения)",
             .get = [](const Sec& c) { return Variant(c.value()); },
             .byDefault = Variant(zeroTime()),
             .load = [](Sec& c, const Variant& v) { c.value_ = v.toString(); },
             // The field as it stands, not the digits read afresh.
             .save = [](const Sec& c) { return Variant(c.value_); }},
        },
        saveOrder);
    return table;
}

const platform::ClassInfo& Sec::info() {
    static const platform::ClassInfo c = [] {
        platform::ClassInfo i =
            controlClass(QStringLiteral("Sec"), ids::SecClass, ids::SecInterface, ids::SecEvents,
                         ids::SecPageClass, 30002);
        i.members = members().info();
        i.members.push_back(aboutMember());
        i.events = standardControlEvents();
        return i;
    }();
    return c;
}

Sec::Sec(QWidget* parent)
    : WithMembers(parent, figures::clockLayout, QSize(figures::clockWidth, figures::clockHeight),
                  DefaultDotColor),
      counted_(serverModule()), startTime_(zeroTime()), value_(zeroTime()), timer1_(this) {
    // The colon dots take the mouse and raise nothing.
    reserveDigitCells(DigitCount);
    for (int i = 0; i < DigitCount; ++i)
        addDigitCell(Digit());

    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setInterval(TickInterval);
    timer1_.onTimer = [this] { tick(); };
}

Sec::~Sec() {
    timer1_.setEnabled(false);
}

void Sec::setDigitNumber(int index, std::int16_t number) {
    const ShownChange change(*this);
    const QString before = qtSignalsConnected() ? composedValue() : QString();
    writeDigitCell(index, number);
    valueWritten(before);
}

void Sec::setSecOn(bool on) {
    const bool before = secOn();
    timer1_.setEnabled(on);
    propertyChanged(IdSecOn, on != before);
}

QColor Sec::secColor() const {
    return platform::toQColor(secColor_);
}

QColor Sec::backColor() const {
    return platform::toQColor(backColor_);
}

void Sec::setSecColor(AnyColor any) {
    if (!any.isValid())
        return;
    const Color color = any.value();
    const Color before = secColor_;
    secColor_ = color;
    for (int i = 0; i < DigitCount; ++i)
        setDigitCellColors(i, color, digit(i).backColorValue());
    setElementsColor(color); // the colon dots
    propertyChanged(IdSecColor, colorChanged(before, secColor_));
}

void Sec::setBackColor(AnyColor any) {
    if (!any.isValid())
        return;
    const Color color = any.value();
    const Color before = backColor_;
    backColor_ = color;
    for (int i = 0; i < DigitCount; ++i)
        setDigitCellColors(i, digit(i).indColorValue(), color);
    setSurfaceColor(color);
    propertyChanged(IdBackColor, colorChanged(before, backColor_));
}

void Sec::setStartTime(const QString& text) {
    if (holdsTypedText(IdStartTime, "StartTime", text, startTime_)) {
        startTime_ = text;
        return;
    }
    const ShownChange change(*this);
    const QString before = qtSignalsConnected() ? composedValue() : QString();
    const QString startBefore = textBefore(startTime_);
    const rules::StartTime checked = rules::checkStartTime(text);
    // While the box is up, a timer of the host's may destroy the control or its window; a slot
    // of valueChanged may do so too.
    const Watch watch(*this);
    const WriteRefusals refusals(*this);
    if (checked.refused && !refuse({rules::startTimePrompt(), QString(), false}))
        return;
    startTime_ = checked.text;
    for (int i = 0; i < DigitCount; ++i)
        writeDigitCell(i, rules::clockDigit(startTime_, rules::startTimePlaces[i]));
    valueWritten(before);
    if (watch.alive())
        propertyChanged(IdStartTime, startTime_ != startBefore);
}

void Sec::setTrafficRoute(int route) {
    const std::int32_t before = trafficRoute_;
    trafficRoute_ = route;
    propertyChanged(IdTrafficRoute, trafficRoute_ != before);
}

QString Sec::value() const {
    value_ = composedValue();
    return value_;
}

QString Sec::composedValue() const {
    auto n = [this](int i) { return QString::number(digit(i).number()); };
    return n(5) + n(4) + u':' + n(3) + n(2) + u':' + n(1) + n(0);
}

QString Sec::shownText() const {
    auto n = [this](int i) { return QChar(digit(i).shownDigit()); };
    const QChar text[] = {n(5), n(4), u':', n(3), n(2), u':', n(1), n(0)};
    return QString(text, std::size(text));
}

void Sec::valueWritten(const QString& before) {
    if (!qtSignalsConnected())
        return;
    if (QString now = composedValue(); now != before)
        emit valueChanged(now);
}

void Sec::tick() {
    if (clock_.tick(trafficRoute_))
        platform::beep();
    showCounters();
}

void Sec::showCounters() {
    const ShownChange change(*this);
    const QString before = qtSignalsConnected() ? composedValue() : QString();
    for (int i = 0; i < DigitCount; ++i)
        writeDigitCell(i, clock_.counters[i]);
    valueWritten(before);
}

void Sec::onShow() {
    if (!members().rewrite(*this, showWrites))
        return; // a handler destroyed it
    clock_ = rules::Clock::of(startTime_);
}

} // namespace sevlit
