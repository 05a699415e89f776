#include "stopwatch.h"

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

const platform::MemberTable<Sec>& Sec::members() {
    static const platform::MemberTable<Sec> table(
        FaceMembers<Sec, SecModel>::rows({
            {.id = IdSecOn,
             .get = [](const Sec& c) { return Variant(c.secOn()); },
             .set = [](Sec& c, const Variant& v) { c.setSecOn(v.toBool()); },
             // Timer1 stays as it is at InitProperties: off in a new instance.
             .load = [](Sec& c, const Variant& v) { c.timer1_.setEnabled(v.toBool()); }},
            {.id = IdValue,
             .get = [](const Sec& c) { return Variant(c.value()); },
             .load = [](Sec& c, const Variant& v) { c.value_ = v.toString(); },
             // The field as it stands, not the digits read afresh.
             .save = [](const Sec& c) { return Variant(c.value_); }},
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
    : WithMembers(parent, figures::clockLayout, QSize(figures::clockWidth, figures::clockHeight),
                  DefaultDotColor),
      model_(figureToWrite(), *this), value_(zeroTime()), timer1_(this) {
    // The colon dots take the mouse and raise nothing.
    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setInterval(TickInterval);
    timer1_.onTimer = [this] { tick(); };
}

Sec::~Sec() {
    timer1_.setEnabled(false);
}

void Sec::setDigitNumber(int index, std::int16_t number) {
    const ShownChange change(*this);
    model_.writeDigit(index, number);
    flushValue();
}

void Sec::setSecOn(bool on) {
    const bool before = secOn();
    timer1_.setEnabled(on);
    propertyChanged(IdSecOn, on != before);
}

SecModel& Sec::model() const {
    return const_cast<SecModel&>(model_);
}

Variant Sec::memberValue(std::int32_t id) const {
    return FaceMembers<Sec, SecModel>::value(*this, id);
}

void Sec::writeMember(std::int32_t id, const Variant& value) {
    FaceMembers<Sec, SecModel>::write(*this, id, value, Check::Qt);
}

QString Sec::value() const {
    value_ = model_.value();
    return value_;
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
    valuePending_ = valuePending_ || changed;
    if (redrawn == 0)
        return;
    const int first = std::countr_zero(redrawn);
    const int last = 31 - std::countl_zero(redrawn);
    update(first == last ? digitRect(first) : digitRect(first).united(digitRect(last)));
}

void Sec::flushValue() {
    if (!std::exchange(valuePending_, false) || !qtSignalsConnected())
        return;
    emit valueChanged(model_.value());
}

void Sec::tick() {
    const ShownChange change(*this);
    model_.tick();
    flushValue();
}

void Sec::onShow() {
    if (!members().rewrite(*this, SecModel::showWrites))
        return; // a handler destroyed it
    model_.startCounting();
}

} // namespace sevlit
