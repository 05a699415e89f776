#include "number.h"
#include "surface_p.h"

#include "identity.h"
#include "kit.h"
#include "rules.h"

#include "platform/forms/color.h"
#include "platform/forms/twips.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>

namespace sevlit {

using platform::Variant;
using platform::VarType;

// The state of a Num: its surface's and its model.
class NumPrivate : public SurfaceControlPrivate {
public:
    explicit NumPrivate(ModelListener& listener)
        : SurfaceControlPrivate(figures::rowLayout,
                                QSize(figures::digitWidth, figures::digitHeight),
                                defaults::NumColor),
          model(shape, listener) {}
    NumModel model;
};

const platform::MemberTable<Num>& Num::members() {
    static const platform::MemberTable<Num> table(
        {
            colorMember<Num, &Num::backColorValue, &Num::setBackColor, &Num::backColorChanged,
                        [](Num& c, Color v) { c.d->model.storeBackColor(v); }>(
                u"BackColor", IdBackColor,
                "Returns/sets the background color used to display text and graphics in an "
                "object.",
                ButtonFace),
            colorMember<Num, &Num::numColorValue, &Num::setNumColor, &Num::numColorChanged,
                        [](Num& c, Color v) { c.d->model.storeNumColor(v); }>(
                u"NumColor", IdNumColor, "Цвет индикатора", defaults::NumColor),
            {.name = u"Min",
             .id = IdMin,
             .type = VarType::Int32,
             .help = "Минимально допустимое значение",
             .get = [](const Num& c) { return Variant(c.min()); },
             .set = [](Num& c, const Variant& v) { c.setMin(v.toInt32()); },
             .notify = [](Num& c) { emit c.minChanged(c.min()); },
             .byDefault = Variant(std::int32_t(0)),
             .load = [](Num& c, const Variant& v) { c.d->model.storeMin(v.toInt32()); }},
            {.name = u"Max",
             .id = IdMax,
             .type = VarType::Int32,
             .help = "Максимально допустимое значение",
             .get = [](const Num& c) { return Variant(c.max()); },
             .set = [](Num& c, const Variant& v) { c.setMax(v.toInt32()); },
             .notify = [](Num& c) { emit c.maxChanged(c.max()); },
             .byDefault = Variant(DefaultMax),
             .load = [](Num& c, const Variant& v) { c.d->model.storeMax(v.toInt32()); }},
            {.name = u"Value",
             .id = IdValue,
             .type = VarType::Int32,
             .help = "Текущее значение",
             .get = [](const Num& c) { return Variant(c.value()); },
             .set = [](Num& c, const Variant& v) { c.writeValue(v.toInt32()); },
             .notify = [](Num& c) { emit c.valueChanged(c.value()); },
             .byDefault = Variant(std::int32_t(0)),
             .load = [](Num& c, const Variant& v) { c.d->model.storeValue(v.toInt32()); }},
        },
        NumModel::saveOrder);
    return table;
}

const platform::ClassInfo& Num::info() {
    static const platform::ClassInfo c = [] {
        platform::ClassInfo i =
            controlClass(QStringLiteral("Num"), ids::NumClass, ids::NumInterface, ids::NumEvents,
                         ids::NumPageClass, 30001);
        i.members = members().info();
        i.members.push_back(aboutMember());
        i.events = standardControlEvents();
        return i;
    }();
    return c;
}

Num::Num(QWidget* parent)
    : WithMembers(*new NumPrivate(*this), parent), d(static_cast<NumPrivate*>(SurfaceControl::d)) {}

Num::~Num() = default;

std::int32_t Num::value() const {
    return d->model.value();
}

std::int32_t Num::max() const {
    return d->model.max();
}

std::int32_t Num::min() const {
    return d->model.min();
}

Color Num::numColorValue() const {
    return d->model.numColor();
}

Color Num::backColorValue() const {
    return d->model.backColor();
}

int Num::digitCount() const {
    return d->model.digitCount();
}

QString Num::shownText() const {
    return d->model.shownText();
}

void Num::setDigitNumber(int index, std::int16_t number) {
    const ShownChange change(*this);
    d->model.writeDigit(index, number);
}

void Num::setMax(int value) {
    const ShownChange change(*this);
    d->model.writeMax(value);
}

void Num::setMin(int value) {
    const ShownChange change(*this);
    d->model.writeMin(value);
}

void Num::writeValue(std::int32_t value) {
    const ShownChange change(*this);
    const WriteRefusals refusals(*this);
    d->model.writeValue(value, NumModel::Check::Component);
}

void Num::setValue(int value) {
    const ShownChange change(*this);
    const WriteRefusals refusals(*this);
    d->model.writeValue(value, NumModel::Check::Qt);
}

void Num::display(double value) {
    // Within 32 bits and whole: NaN and the infinities fail the first test.
    if (value >= INT32_MIN && value <= INT32_MAX && std::trunc(value) == value) {
        setValue(static_cast<std::int32_t>(value));
        return;
    }
    // Named as the Qt Quick Num names it in its refusal of such a number.
    refuseDisplay(std::isnan(value) ? QStringLiteral("NaN")
                  : std::isinf(value)
                      ? QString::fromLatin1(value > 0 ? "Infinity" : "-Infinity")
                      : QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void Num::display(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (ok) {
        setValue(value);
        return;
    }
    refuseDisplay(text);
}

void Num::refuseDisplay(const QString& shown) {
    // As a write of Value refused: Value stays, the site is told.
    const WriteRefusals refusals(*this);
    if (refuse({rules::rangeRefusal(shown, INT32_MIN, INT32_MAX), QString(), false}))
        propertyChanged(IdValue, false);
}

void Num::setNumColor(AnyColor any) {
    if (!any.isValid())
        return;
    const Color color = any.value();
    d->model.writeNumColor(color);
}

void Num::setBackColor(AnyColor any) {
    if (!any.isValid())
        return;
    const Color color = any.value();
    d->model.writeBackColor(color);
}

bool Num::refusedWrite(const Refusal& refusal) {
    return refuse(refusal);
}

void Num::digitsRebuilt(int from) {
    forgetDigitSources(from);
    fitSize();
}

void Num::fitSize() {
    setFigureSize(d->model.rowSize());
}

void Num::onResize() {
    fitSize();
}

QColor Num::numColor() const {
    return platform::toQColor(numColorValue());
}

QColor Num::backColor() const {
    return platform::toQColor(backColorValue());
}

void Num::onShow() {
    const std::span<const std::int32_t> writes(NumModel::showWrites);
    if (site()) {
        members().rewrite(*this, writes);
        return;
    }
    // Shown by Qt with no host: Value last, through the Qt face, which refuses a value that
    // does not fit the row instead of throwing into Qt's event loop.
    members().rewrite(*this, writes.first(writes.size() - 1));
    setValue(value());
}

} // namespace sevlit
