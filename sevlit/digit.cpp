#include "digit.h"

#include "identity.h"
#include "kit.h"

#include <array>
#include <initializer_list>

namespace sevlit {

using platform::Variant;
using platform::VarType;

namespace {

constexpr int segmentBit(Ind::Segment s) {
    return 1 << s;
}

constexpr int lit(std::initializer_list<Ind::Segment> segments) {
    int bits = 0;
    for (Ind::Segment s : segments)
        bits |= segmentBit(s);
    return bits;
}

// The lit segments of 0 to 9.
constexpr std::array<int, 10> digitPatterns = {
    lit({Ind::CT, Ind::CB, Ind::LT, Ind::LB, Ind::RT, Ind::RB}),          // 0
    lit({Ind::RT, Ind::RB}),                                              // 1
    lit({Ind::CT, Ind::CM, Ind::CB, Ind::LB, Ind::RT}),                   // 2
    lit({Ind::CT, Ind::CM, Ind::CB, Ind::RT, Ind::RB}),                   // 3
    lit({Ind::CM, Ind::LT, Ind::RT, Ind::RB}),                            // 4
    lit({Ind::CT, Ind::CM, Ind::CB, Ind::LT, Ind::RB}),                   // 5
    lit({Ind::CT, Ind::CM, Ind::CB, Ind::LT, Ind::LB, Ind::RB}),          // 6
    lit({Ind::CT, Ind::RT, Ind::RB}),                                     // 7
    lit({Ind::CT, Ind::CM, Ind::CB, Ind::LT, Ind::LB, Ind::RT, Ind::RB}), // 8
    lit({Ind::CT, Ind::CM, Ind::CB, Ind::LT, Ind::RT, Ind::RB}),          // 9
};

struct SegmentPlace {
    const char* name;
    Place place;
};

// In the order of Ind::Segment.
constexpr std::array<SegmentPlace, Ind::SegmentCount> segmentPlaces = {{
    {"CT", {30, 0, 150, 30}},
    {"CM", {30, 180, 150, 30}},
    {"CB", {30, 360, 150, 30}},
    {"LT", {0, 30, 30, 150}},
    {"LB", {0, 210, 30, 150}},
    {"RT", {180, 30, 30, 150}},
    {"RB", {180, 210, 30, 150}},
}};

// The cell of the figure: the right edge of RT, the bottom edge of CB.
constexpr QSize indFigure(segmentPlaces[Ind::RT].place.left + segmentPlaces[Ind::RT].place.width,
                          segmentPlaces[Ind::CB].place.top + segmentPlaces[Ind::CB].place.height);

// The order of the saved settings, and of the writes of Show.
constexpr std::int32_t saveOrder[] = {Ind::IdBackColor, Ind::IdIndColor, Ind::IdNumber};
constexpr std::int32_t showWrites[] = {Ind::IdIndColor, Ind::IdNumber};

} // namespace

const platform::MemberTable<Ind>& Ind::members() {
    static const platform::MemberTable<Ind> table(
        {
            {.name = u"BackColor",
             .id = IdBackColor,
             .type = VarType::Color,
             .help = "Фоновый цвет",
             .get = [](const Ind& c) { return Variant::color(c.backColor()); },
             .set = [](Ind& c, const Variant& v) { c.setBackColor(v.toColor()); },
             .byDefault = savedColor(ButtonFace),
             // Straight onto the surface, which keeps its own colour at InitProperties.
             .load = [](Ind& c, const Variant& v) { c.setSurfaceColor(v.toColor()); },
             .keptByInit = true},
            {.name = u"IndColor",
             .id = IdIndColor,
             .type = VarType::Color,
             .help = "Цвет индикатора",
             .get = [](const Ind& c) { return Variant::color(c.indColor_); },
             .set = [](Ind& c, const Variant& v) { c.setIndColor(v.toColor()); },
             .byDefault = savedColor(DefaultIndColor),
             .load = [](Ind& c, const Variant& v) { c.indColor_ = v.toColor(); }},
            {.name = u"Number",
             .id = IdNumber,
             .type = VarType::Int16,
             .help = "Число, высвечиваемое индикатором",
             .get = [](const Ind& c) { return Variant(c.number_); },
             .set = [](Ind& c, const Variant& v) { c.setNumber(v.toInt16()); },
             .byDefault = Variant(std::int16_t(0)),
             .load = [](Ind& c, const Variant& v) { c.number_ = v.toInt16(); }},
        },
        saveOrder);
    return table;
}

const platform::ClassInfo& Ind::info() {
    static const platform::ClassInfo c = [] {
        platform::ClassInfo i =
            controlClass(QStringLiteral("Ind"), ids::IndClass, ids::IndInterface, ids::IndEvents,
                         ids::IndPageClass, 30003);
        i.members = members().info();
        i.members.push_back(aboutMember());
        i.events =
            controlEvents(QStringLiteral("Выполняемые действия при щелчке мышью"),
                          QStringLiteral("Выполняемые действия придвойном  щелчке мышью"), true);
        return i;
    }();
    return c;
}

bool Ind::segmentLit(int digit, Segment segment) {
    return digit >= 0 && digit <= 9 && (digitPatterns[digit] & segmentBit(segment)) != 0;
}

Ind::Ind(QWidget* parent) : WithMembers(parent, indFigure), counted_(serverModule()) {
    setObjectName(QStringLiteral("Ind"));
    for (const SegmentPlace& s : segmentPlaces)
        addElement(QLatin1String(s.name), s.place, DefaultIndColor);
}

void Ind::setNumber(std::int16_t value) {
    number_ = value;
    if (value >= 0 && value <= 9)
        for (int s = 0; s < SegmentCount; ++s)
            setElementVisible(s, segmentLit(value, static_cast<Segment>(s)));
    propertyChanged(IdNumber);
}

void Ind::setNumberForQt(int value) {
    if (value >= INT16_MIN && value <= INT16_MAX)
        setNumber(static_cast<std::int16_t>(value));
}

void Ind::setIndColor(Color color) {
    indColor_ = color;
    setAllElementsColor(color);
    propertyChanged(IdIndColor);
}

void Ind::setBackColor(Color color) {
    setSurfaceColor(color);
    propertyChanged(IdBackColor);
}

void Ind::onShow() {
    members().rewrite(*this, showWrites);
}

} // namespace sevlit
