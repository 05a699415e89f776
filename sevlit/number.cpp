#include "number.h"
#include "surface_p.h"

#include "face_members.h"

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
                                ButtonFace), // the row has no elements of its own
          model(shape, listener) {}
    NumModel model;
};

const platform::MemberTable<Num>& Num::members() {
    static const platform::MemberTable<Num> table(
        FaceMembers<Num, NumModel>::rows(
            {{.id = IdValue, .set = [](Num& c, const Variant& v) { c.writeValue(v.toInt32()); }}}),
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

NumModel& Num::model() const {
    return d->model;
}

Variant Num::memberValue(std::int32_t id) const {
    return FaceMembers<Num, NumModel>::value(*this, id);
}

void Num::writeMember(std::int32_t id, const Variant& value) {
    FaceMembers<Num, NumModel>::write(*this, id, value, Check::Qt);
}

// Value, which a host writes again and again (a countdown), straight to the model on both
// paths: the host's check, which throws an overflow, and Qt's.
void Num::writeValue(std::int32_t value) {
    const ShownChange change(*this);
    const WriteRefusals refusals(*this);
    d->model.writeValue(value, Check::Component);
}

void Num::setValue(int value) {
    const ShownChange change(*this);
    const WriteRefusals refusals(*this);
    d->model.writeValue(value, Check::Qt);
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
