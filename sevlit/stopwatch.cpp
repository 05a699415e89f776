#include "stopwatch.h"

#include "frame.h"
#include "identity.h"
#include "pictures.h"

namespace sevlit {

using platform::Variant;

namespace {

const QString zeroTime = QStringLiteral("00:00:00");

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

Variant colorKey(Color c) {
    return Variant(static_cast<std::int32_t>(c));
}

// Indices into the counters, Ind1 to Ind6.
enum Counter : int { SecondsUnits, SecondsTens, MinutesUnits, MinutesTens, HoursUnits, HoursTens };

} // namespace

const platform::ClassInfo& Sec::info() {
    static const platform::ClassInfo c = [] {
        using platform::MemberKind;
        using platform::VarType;
        platform::ClassInfo i =
            controlClass(QStringLiteral("Sec"), ids::SecClass, ids::SecInterface, ids::SecEvents,
                         ids::SecPageClass, 30002);
        i.members = {
            {QStringLiteral("SecOn"),
             MemberKind::Property,
             VarType::Bool,
             IdSecOn,
             QStringLiteral("Включение/выключение секундомера"),
             {}},
            {QStringLiteral("SecColor"),
             MemberKind::Property,
             VarType::Color,
             IdSecColor,
             QStringLiteral("Цвет секундомера"),
             {}},
            {QStringLiteral("BackColor"),
             MemberKind::Property,
             VarType::Color,
             IdBackColor,
             QStringLiteral("Фоновый цвет"),
             {}},
            {QStringLiteral("StartTime"),
             MemberKind::Property,
             VarType::String,
             IdStartTime,
             QStringLiteral("Начальные установки времени"),
             {}},
            {QStringLiteral("TrafficRoute"), MemberKind::Property, VarType::Int32, IdTrafficRoute,
             QStringLiteral("Направление движения времени (прямой, обратный)"),
             QStringLiteral("constTraffic")},
            {QStringLiteral("Value"),
             MemberKind::ReadOnlyProperty,
             VarType::String,
             IdValue,
             QStringLiteral("Возвращает текущее состояние секундомера (только для чтения)"),
             {}},
            aboutMember(),
        };
        i.events = standardControlEvents();
        return i;
    }();
    return c;
}

Sec::Sec(QWidget* parent)
    : SurfaceControl(parent, QSize(210, 390)), counted_(serverModule()), startTime_(zeroTime),
      value_(zeroTime), timer1_(this) {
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
    propertyChanged(QStringLiteral("SecOn"));
}

void Sec::setSecColor(Color color) {
    secColor_ = color;
    for (Ind* d : digits_)
        d->setIndColor(color);
    for (int dot = 0; dot < DotCount; ++dot)
        setElementColor(dot, color);
    propertyChanged(QStringLiteral("SecColor"));
}

void Sec::setBackColor(Color color) {
    backColor_ = color;
    for (Ind* d : digits_)
        d->setBackColor(color);
    setSurfaceColor(color);
    propertyChanged(QStringLiteral("BackColor"));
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
        startTime_ = zeroTime;
    }
    // "00:00:00" has its digits, so the message comes up once at most.
    if (hasDigitsAtPlaces(startTime_)) {
        for (int i = 0; i < DigitCount; ++i)
            digits_[i]->setNumber(digitValue(startTime_, digitPlaces[i]));
    } else {
        refuseStartTime();
        startTime_ = zeroTime;
        for (Ind* d : digits_)
            d->setNumber(0);
    }
    propertyChanged(QStringLiteral("StartTime"));
}

void Sec::setTrafficRoute(std::int32_t route) {
    trafficRoute_ = route;
    propertyChanged(QStringLiteral("TrafficRoute"));
}

QString Sec::value() {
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

void Sec::initProperties() {
    secColor_ = 0;
    backColor_ = ButtonFace;
    trafficRoute_ = Forvard;
    value_ = zeroTime;
    startTime_ = zeroTime;
}

void Sec::readProperties(const platform::PropertyBag& bag) {
    timer1_.setEnabled(bag.read(u"SecOn", Variant(false)).toBool());
    secColor_ = bag.read(u"SecColor", colorKey(0)).toColor();
    backColor_ = bag.read(u"BackColor", colorKey(ButtonFace)).toColor();
    trafficRoute_ = bag.read(u"TrafficRoute", Variant(std::int32_t(Forvard))).toInt32();
    value_ = bag.read(u"Value", Variant(zeroTime)).toString();
    // Checked at the next Show.
    startTime_ = bag.read(u"StartTime", Variant(zeroTime)).toString();
}

void Sec::writeProperties(platform::PropertyBag& bag) const {
    bag.write(QStringLiteral("SecOn"), Variant(secOn()), Variant(false));
    bag.write(QStringLiteral("SecColor"), colorKey(secColor_), colorKey(0));
    bag.write(QStringLiteral("BackColor"), colorKey(backColor_), colorKey(ButtonFace));
    bag.write(QStringLiteral("TrafficRoute"), Variant(trafficRoute_),
              Variant(std::int32_t(Forvard)));
    bag.write(QStringLiteral("Value"), Variant(value_), Variant(zeroTime));
    bag.write(QStringLiteral("StartTime"), Variant(startTime_), Variant(zeroTime));
}

void Sec::onShow() {
    setSecColor(secColor_);
    setBackColor(backColor_);
    setStartTime(startTime_);
    setTrafficRoute(trafficRoute_);
    for (int i = 0; i < DigitCount; ++i)
        counters_[i] = digitValue(startTime_, digitPlaces[i]);
}

Variant Sec::getProperty(std::int32_t id) {
    switch (id) {
    case IdSecOn:
        return Variant(secOn());
    case IdSecColor:
        return Variant::color(secColor_);
    case IdBackColor:
        return Variant::color(backColor_);
    case IdStartTime:
        return Variant(startTime_);
    case IdTrafficRoute:
        return Variant(trafficRoute_);
    case IdValue:
        return Variant(value());
    }
    return {};
}

void Sec::setProperty(std::int32_t id, const Variant& value) {
    // Value is read only: the dispatch refuses a write before it comes here.
    switch (id) {
    case IdSecOn:
        setSecOn(value.toBool());
        break;
    case IdSecColor:
        setSecColor(value.toColor());
        break;
    case IdBackColor:
        setBackColor(value.toColor());
        break;
    case IdStartTime:
        setStartTime(value.toString());
        break;
    case IdTrafficRoute:
        setTrafficRoute(value.toInt32());
        break;
    }
}

} // namespace sevlit
