#include "stopwatch.h"

#include "identity.h"
#include "kit.h"

namespace sevlit {

using platform::Variant;
using platform::VarType;

namespace {

// A function, not a static text: the type library (and with it this class's table) is built
// while the library is loaded, before the statics of this file may be.
QString zeroTime() {
    return QStringLiteral("00:00:00");
}

// Left of Ind1 to Ind6 in twips; every digit stands at top 0. The digits of a pair stand 30
// twips apart, the pairs 210, with the colon dots in that gap.
constexpr std::array<int, Sec::DigitCount> digitLefts = {1560, 1320, 900, 660, 240, 0};

// The character of a start time (counted from 0) that Ind1 to Ind6 show. The separators at 2
// and 5 and anything after the eighth character are not read.
constexpr std::array<int, Sec::DigitCount> digitPlaces = {7, 6, 4, 3, 1, 0};

struct DotPlace {
    const char* name;
    Place place;
};

// In the order of Sec::Dot.
constexpr std::array<DotPlace, Sec::DotCount> dotPlaces = {{
    {"L1", {540, 120, 60, 60}},
    {"L2", {540, 240, 60, 60}},
    {"R1", {1200, 120, 60, 60}},
    {"R2", {1200, 240, 60, 60}},
}};

bool decimalDigitAt(const QString& text, int index) {
    return index < text.size() && text.at(index) >= u'0' && text.at(index) <= u'9';
}

bool hasDigitsAtPlaces(const QString& text) {
    for (int place : digitPlaces)
        if (!decimalDigitAt(text, place))
            return false;
    return true;
}

std::int16_t digitValue(const QString& text, int index) {
    return decimalDigitAt(text, index) ? static_cast<std::int16_t>(text.at(index).unicode() - u'0')
                                       : std::int16_t(0);
}

// Indices into the counters, Ind1 to Ind6.
enum Counter : int { SecondsUnits, SecondsTens, MinutesUnits, MinutesTens, HoursUnits, HoursTens };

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
             .byDefault = savedColor(0),
             .load = [](Sec& c, const Variant& v) { c.secColor_ = v.toColor(); }},
            {.name = u"BackColor",
             .id = IdBackColor,
             .type = VarType::Color,
             .help = "Фоновый цвет",
             .get = [](const Sec& c) { return Variant::color(c.backColor_); },
             .set = [](Sec& c, const Variant& v) { c.setBackColor(v.toColor()); },
             .byDefault = savedColor(ButtonFace),
             .load = [](Sec& c, const Variant& v) { c.backColor_ = v.toColor(); }},
            {.name = u"StartTime",
             .id = IdStartTime,
             .type = VarType::String,
             .help = "Начальные установки времени",
             .get = [](const Sec& c) { return Variant(c.startTime_); },
             .set = [](Sec& c, const Variant& v) { c.setStartTime(v.toString()); },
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
    : WithMembers(parent, QSize(210, 390)), counted_(serverModule()), startTime_(zeroTime()),
      value_(zeroTime()), timer1_(this) {
    setObjectName(QStringLiteral("Sec"));
    for (const DotPlace& d : dotPlaces)
        addElement(QLatin1String(d.name), d.place, DefaultDotColor, false);
    for (int i = 0; i < DigitCount; ++i) {
        auto* d = new Ind(this);
        d->setObjectName(QStringLiteral("Ind%1").arg(i + 1));
        d->setSite(embeddedSite());
        d->initProperties();
        placeEmbedded(d, digitLefts[i], 0);
        d->onResize();
        d->show();
        digits_[i] = d;
    }
    const Place last = digitPlace(0);
    setFigureSize(QSize(last.right(), last.height));

    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setInterval(TickInterval);
    timer1_.onTimer = [this] { tick(); };
}

Sec::~Sec() {
    timer1_.setEnabled(false);
    // The digits go first, while the site that they report to still exists.
    for (Ind* d : digits_)
        destroyEmbedded(d);
}

Place Sec::digitPlace(int index) const {
    const QSize size = digits_[index]->figureSize();
    return {digitLefts[index], 0, size.width(), size.height()};
}

void Sec::setSecOn(bool on) {
    timer1_.setEnabled(on);
    propertyChanged(IdSecOn);
}

void Sec::setSecColor(Color color) {
    secColor_ = color;
    for (Ind* d : digits_)
        d->setIndColor(color);
    for (int dot = 0; dot < DotCount; ++dot)
        setElementColor(dot, color);
    propertyChanged(IdSecColor);
}

void Sec::setBackColor(Color color) {
    backColor_ = color;
    for (Ind* d : digits_)
        d->setBackColor(color);
    setSurfaceColor(color);
    propertyChanged(IdBackColor);
}

void Sec::refuseStartTime() {
    platform::messageBox({QStringLiteral("Введите в формате '00:00:00'"),
                          platform::MessageIcon::None, QString(), appTitle()});
}

void Sec::setStartTime(const QString& text) {
    const QString t = text; // text may be startTime_ itself
    if (platform::isDate(t)) {
        startTime_ = t;
    } else {
        refuseStartTime();
        startTime_ = zeroTime();
    }
    // "00:00:00" has its digits, so the message comes up once at most.
    if (hasDigitsAtPlaces(startTime_)) {
        for (int i = 0; i < DigitCount; ++i)
            digits_[i]->setNumber(digitValue(startTime_, digitPlaces[i]));
    } else {
        refuseStartTime();
        startTime_ = zeroTime();
        for (Ind* d : digits_)
            d->setNumber(0);
    }
    propertyChanged(IdStartTime);
}

void Sec::setTrafficRoute(std::int32_t route) {
    trafficRoute_ = route;
    propertyChanged(IdTrafficRoute);
}

QString Sec::value() const {
    auto n = [this](int i) { return QString::number(digits_[i]->number()); };
    value_ = n(5) + n(4) + u':' + n(3) + n(2) + u':' + n(1) + n(0);
    return value_;
}

void Sec::tick() {
    if (trafficRoute_ == Forvard)
        countForward();
    else if (trafficRoute_ == Back)
        countBack();
    showCounters();
}

// Each place goes on to the next only when it wraps. Forward, a place wraps at its limit or
// beyond it, so that counters that a date text set out of range (tens of seconds 7, hours 31)
// come back into range at their next carry instead of counting on for ever; within range this
// is the plain clock. Counting back brings such a counter into range by itself.
void Sec::countForward() {
    auto& c = counters_;
    if (++c[SecondsUnits] < 10)
        return;
    c[SecondsUnits] = 0;
    if (++c[SecondsTens] < 6)
        return;
    c[SecondsTens] = 0;
    if (++c[MinutesUnits] < 10)
        return;
    c[MinutesUnits] = 0;
    if (++c[MinutesTens] < 6)
        return;
    c[MinutesTens] = 0;
    ++c[HoursUnits];
    if (c[HoursTens] * 10 + c[HoursUnits] >= 24) {
        c[HoursUnits] = 0;
        c[HoursTens] = 0;
        platform::beep();
    } else if (c[HoursUnits] >= 10) {
        c[HoursUnits] = 0;
        ++c[HoursTens];
    }
}

void Sec::countBack() {
    auto& c = counters_;
    if (--c[SecondsUnits] >= 0)
        return;
    c[SecondsUnits] = 9;
    if (--c[SecondsTens] >= 0)
        return;
    c[SecondsTens] = 5;
    if (--c[MinutesUnits] >= 0)
        return;
    c[MinutesUnits] = 9;
    if (--c[MinutesTens] >= 0)
        return;
    c[MinutesTens] = 5;
    if (--c[HoursUnits] >= 0)
        return;
    c[HoursUnits] = 9;
    if (--c[HoursTens] < 0) {
        c[HoursUnits] = 3;
        c[HoursTens] = 2;
        platform::beep();
    }
}

void Sec::showCounters() {
    for (int i = 0; i < DigitCount; ++i)
        digits_[i]->setNumber(counters_[i]);
}

void Sec::onShow() {
    members().rewrite(*this, showWrites);
    for (int i = 0; i < DigitCount; ++i)
        counters_[i] = digitValue(startTime_, digitPlaces[i]);
}

} // namespace sevlit
