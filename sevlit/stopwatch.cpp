#include "stopwatch.h"
#include "surface_p.h"

#include "face_members.h"

#include "identity.h"
#include "kit.h"
#include "rules.h"

#include "platform/forms/color.h"

#include <bit>

namespace sevlit {

using platform::Variant;
using platform::VarType;

using rules::zeroTime;

static_assert(Sec::DotCount == figures::clockDots.size());

// The state of a Sec: its surface's, its model, Timer1 and Value's field.
class SecPrivate : public SurfaceControlPrivate {
public:
    explicit SecPrivate(ModelListener& listener)
        : SurfaceControlPrivate(figures::clockLayout,
                                QSize(figures::clockWidth, figures::clockHeight),
                                Sec::DefaultDotColor),
          model(shape, listener), value(zeroTime()) {}
    // First, in the room that SurfaceControlPrivate leaves at its end.
    bool valuePending = false; // the digits' numbers changed; valueChanged() not yet emitted
    SecModel model;
    // What value() gave last, or what ReadProperties read.
    QString value;
    // Made without its parent, which does not stand yet: Sec's constructor gives it.
    platform::Timer timer1;
};

const platform::MemberTable<Sec>& Sec::members() {
    static const platform::MemberTable<Sec> table(
        FaceMembers<Sec, SecModel>::rows({
            {.id = IdSecOn,
             .get = [](const Sec& c) { return Variant(c.secOn()); },
             .set = [](Sec& c, const Variant& v) { c.setSecOn(v.toBool()); },
             // Timer1 stays as it is at InitProperties: off in a new instance.
             .load = [](Sec& c, const Variant& v) { c.d->timer1.setEnabled(v.toBool()); }},
            {.id = IdValue,
             .get = [](const Sec& c) { return Variant(c.value()); },
             .load = [](Sec& c, const Variant& v) { c.d->value = v.toString(); },
             // The field as it stands, not the digits read afresh.
             .save = [](const Sec& c) { return Variant(c.d->value); }},
        }),
        SecModel::saveOrder);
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
    : WithMembers(*new SecPrivate(*this), parent), d(static_cast<SecPrivate*>(SurfaceControl::d)) {
    d->timer1.setParent(this);
    // The colon dots take the mouse and raise nothing.
    d->timer1.setObjectName(QStringLiteral("Timer1"));
    d->timer1.setInterval(TickInterval);
    d->timer1.onTimer = [this] { tick(); };
}

Sec::~Sec() {
    d->timer1.setEnabled(false);
}

bool Sec::secOn() const {
    return d->timer1.isEnabled();
}

QString Sec::shownText() const {
    return d->model.shownText();
}

std::array<std::int16_t, Sec::DigitCount> Sec::counters() const {
    return d->model.counters();
}

platform::Timer& Sec::timer1() {
    return d->timer1;
}

void Sec::setDigitNumber(int index, std::int16_t number) {
    const ShownChange change(*this);
    d->model.writeDigit(index, number);
    flushValue();
}

void Sec::setSecOn(bool on) {
    const bool before = secOn();
    d->timer1.setEnabled(on);
    propertyChanged(IdSecOn, on != before);
}

SecModel& Sec::model() const {
    return d->model;
}

Variant Sec::memberValue(std::int32_t id) const {
    return FaceMembers<Sec, SecModel>::value(*this, id);
}

void Sec::writeMember(std::int32_t id, const Variant& value) {
    FaceMembers<Sec, SecModel>::write(*this, id, value, Check::Qt);
}

QString Sec::value() const {
    d->value = d->model.value();
    return d->value;
}

bool Sec::refusedWrite(const Refusal& refusal) {
    return refuse(refusal);
}

void Sec::written(std::int32_t id, bool changed) {
    if (id == IdStartTime) {
        // The digits' new time first; a slot of valueChanged may destroy the control.
        const Watch watch(*this);
        flushValue();
        if (!watch.alive())
            return;
    }
    propertyChanged(id, changed);
}

void Sec::digitsWritten(std::int32_t id, std::uint32_t redrawn, bool changed) {
    (void)id; // Value's
    d->valuePending = d->valuePending || changed;
    if (redrawn == 0)
        return;
    const int first = std::countr_zero(redrawn);
    const int last = 31 - std::countl_zero(redrawn);
    update(first == last ? digitRect(first) : digitRect(first).united(digitRect(last)));
}

void Sec::flushValue() {
    if (!std::exchange(d->valuePending, false) || !qtSignalsConnected())
        return;
    emit valueChanged(d->model.value());
}

void Sec::tick() {
    const ShownChange change(*this);
    d->model.tick();
    flushValue();
}

void Sec::onShow() {
    if (!members().rewrite(*this, SecModel::showWrites))
        return; // a handler destroyed it
    d->model.startCounting();
}

} // namespace sevlit
