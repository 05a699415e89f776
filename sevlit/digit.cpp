#include "digit.h"

#include "identity.h"
#include "kit.h"
#include "rules.h"

#include "platform/forms/color.h"
#include "platform/forms/services.h"

namespace sevlit {

using platform::Variant;
using platform::VarType;

namespace {

static_assert(Ind::SegmentCount == figures::digitSegments.size());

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
             .get = [](const Ind& c) { return Variant::color(c.backColorValue()); },
             .set = [](Ind& c, const Variant& v) { c.setBackColor(v.toColor()); },
             .notify = [](Ind& c) { emit c.backColorChanged(c.backColor()); },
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
             .notify = [](Ind& c) { emit c.indColorChanged(c.indColor()); },
             .byDefault = savedColor(DefaultIndColor),
             .load = [](Ind& c, const Variant& v) { c.indColor_ = v.toColor(); }},
            {.name = u"Number",
             .id = IdNumber,
             .type = VarType::Int16,
             .help = "Число, высвечиваемое индикатором",
             .get = [](const Ind& c) { return Variant(c.number_); },
             .set = [](Ind& c, const Variant& v) { c.setNumber(v.toInt16()); },
             .notify = [](Ind& c) { emit c.numberChanged(c.number_); },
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
    return figures::segmentLit(digit, segment);
}

Ind::Ind(QWidget* parent)
    : WithMembers(parent, QSize(figures::digitWidth, figures::digitHeight)),
      counted_(serverModule()) {
    setFigure(figures::indLayout, DefaultIndColor);
}

void Ind::setNumber(std::int16_t value) {
    const ShownChange change(*this);
    const std::int16_t before = number_;
    number_ = value;
    if (value >= 0 && value <= 9) {
        for (int s = 0; s < SegmentCount; ++s)
            setElementVisible(s, segmentLit(value, static_cast<Segment>(s)));
        shown_ = static_cast<std::int8_t>(value);
    }
    propertyChanged(IdNumber, number_ != before);
}

void Ind::setNumber(int value) {
    if (value >= INT16_MIN && value <= INT16_MAX) {
        setNumber(static_cast<std::int16_t>(value));
        return;
    }
    // Refused as Num refuses a value: the message box, nothing stored, the site told. While the
    // box is up, a timer of the host's may destroy the control or its window.
    const Watch watch(*this);
    platform::messageBox({rules::rangeRefusal(QString::number(value), INT16_MIN, INT16_MAX),
                          platform::MessageIcon::None, QString(), appTitle()});
    if (watch.alive())
        propertyChanged(IdNumber, false);
}

QColor Ind::indColor() const {
    return platform::toQColor(indColor_);
}

void Ind::setIndColor(Color color) {
    const Color before = indColor_;
    indColor_ = color;
    setElementsColor(color);
    propertyChanged(IdIndColor, colorChanged(before, indColor_));
}

void Ind::setIndColor(const QColor& color) {
    if (color.isValid())
        setIndColor(platform::fromQColor(color));
}

QColor Ind::backColor() const {
    return platform::toQColor(surfaceColor());
}

void Ind::setBackColor(Color color) {
    const Color before = surfaceColor();
    setSurfaceColor(color);
    propertyChanged(IdBackColor, colorChanged(before, color));
}

void Ind::setBackColor(const QColor& color) {
    if (color.isValid())
        setBackColor(platform::fromQColor(color));
}

void Ind::onShow() {
    members().rewrite(*this, showWrites);
}

} // namespace sevlit
