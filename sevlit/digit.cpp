#include "digit.h"
#include "surface_p.h"

#include "identity.h"
#include "kit.h"
#include "rules.h"

#include "platform/forms/color.h"

namespace sevlit {

using platform::Variant;
using platform::VarType;

static_assert(Ind::SegmentCount == figures::digitSegments.size());

// The state of an Ind: its surface's and its model.
class IndPrivate : public SurfaceControlPrivate {
public:
    explicit IndPrivate(ModelListener& listener)
        : SurfaceControlPrivate(figures::indLayout,
                                QSize(figures::digitWidth, figures::digitHeight),
                                Ind::DefaultIndColor),
          model(shape, listener) {}
    IndModel model;
};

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
            colorMember<Ind, &Ind::indColorValue, &Ind::setIndColor, &Ind::indColorChanged,
                        [](Ind& c, Color v) { c.d->model.storeIndColor(v); }>(
                u"IndColor", IdIndColor, "Цвет индикатора", DefaultIndColor),
            {.name = u"Number",
             .id = IdNumber,
             .type = VarType::Int16,
             .help = "Число, высвечиваемое индикатором",
             .get = [](const Ind& c) { return Variant(c.number()); },
             .set = [](Ind& c, const Variant& v) { c.setNumber(v.toInt16()); },
             .notify = [](Ind& c) { emit c.numberChanged(c.number()); },
             .byDefault = Variant(std::int16_t(0)),
             .load = [](Ind& c, const Variant& v) { c.d->model.storeNumber(v.toInt16()); }},
        },
        IndModel::saveOrder);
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
    : WithMembers(*new IndPrivate(*this), parent), d(static_cast<IndPrivate*>(SurfaceControl::d)) {}

Ind::~Ind() = default;

std::int16_t Ind::number() const {
    return d->model.number();
}

Color Ind::indColorValue() const {
    return d->model.indColor();
}

Color Ind::backColorValue() const {
    return d->model.backColor();
}

int Ind::shownDigit() const {
    return d->model.shownDigit();
}

QString Ind::shownText() const {
    return d->model.shownText();
}

void Ind::setNumber(int value) {
    if (value >= INT16_MIN && value <= INT16_MAX) {
        const ShownChange change(*this);
        d->model.writeNumber(static_cast<std::int16_t>(value));
        return;
    }
    // Refused as Num refuses a value: nothing stored, the site told.
    const WriteRefusals refusals(*this);
    if (refuse(
            {rules::rangeRefusal(QString::number(value), INT16_MIN, INT16_MAX), QString(), false}))
        propertyChanged(IdNumber, false);
}

QColor Ind::indColor() const {
    return platform::toQColor(indColorValue());
}

void Ind::setIndColor(AnyColor any) {
    if (!any.isValid())
        return;
    const Color color = any.value();
    d->model.writeIndColor(color);
}

QColor Ind::backColor() const {
    return platform::toQColor(surfaceColor());
}

void Ind::setBackColor(AnyColor any) {
    if (!any.isValid())
        return;
    const Color color = any.value();
    d->model.writeBackColor(color);
}

void Ind::onShow() {
    members().rewrite(*this, IndModel::showWrites);
}

} // namespace sevlit
