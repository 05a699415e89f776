/*
 * Holds the state of the six-digit stopwatch and turns member writes and ticks into digit numbers.
 * A start time and a tick both pass through showNumbers(), which writes the figure's digits and
 * reports once to the face; writeDigit() does the same for a single digit. The counters in clock_
 * are separate from the digits: writing a start time changes only what is shown, and the next tick
 * overwrites it from the counters unless Show has loaded them first.
 */
#include "stopwatch_model.h"

#include "platform/forms/beep.h"

#include <utility>

namespace sevlit {

static_assert(SecModel::DigitCount == figures::clockDigitLefts.size());

const ModelTable<SecModel>& SecModel::members() {
    using Rows = ModelRows<SecModel>;
    using platform::Variant;
    using platform::VarType;
    static const ModelTable<SecModel> table(
        {
            // The face's own: Timer1's on/off flag, which stays as it is at InitProperties.
            {.name = u"SecOn",
             .id = IdSecOn,
             .type = VarType::Bool,
             .help = "Включение/выключение секундомера",
             .byDefault = Variant(false),
             .keptByInit = true},
            Rows::color<IdSecColor, &SecModel::secColor_, Paint::Segments | Paint::Elements>(
                u"SecColor", "Цвет секундомера", defaults::SecColor),
            Rows::color<IdBackColor, &SecModel::backColor_, Paint::Backs | Paint::Surface>(
                u"BackColor", "Фоновый цвет", ButtonFace),
            // Checked at the next Show.
            Rows::value<IdStartTime, &SecModel::startTime_, &SecModel::writeStartTime>(
                u"StartTime", VarType::String, "Начальные установки времени", rules::zeroTime(),
                {.typed = true}),
            Rows::value<IdTrafficRoute, &SecModel::trafficRoute_, &SecModel::writeTrafficRoute>(
                u"TrafficRoute", VarType::Int32, "Направление движения времени (прямой, обратный)",
                std::int32_t(Forvard), {.typeName = u"constTraffic"}),
            // Read only: the digits' numbers, which a tick or a write of StartTime changes.
            {.name = u"Value",
             .id = IdValue,
             .type = VarType::String,
             .help = "Возвращает текущее состояние секундомера (только для чтения)",
             .byDefault = Variant(rules::zeroTime()),
             .get = [](const SecModel& m) { return Variant(m.value()); },
             .shows = true},
        },
        saveOrder, showWrites);
    return table;
}

SecModel::SecModel(Figure& figure, ModelListener& face)
    : figure_(figure), face_(face), startTime_(rules::zeroTime()) {
    figure_.useDigitStorage(digits_);
    for (int i = 0; i < DigitCount; ++i)
        figure_.addDigit(figures::Digit());
}

// Built from the numbers, not the figures drawn, so a digit holding 12 adds two characters and the
// text grows beyond eight.
QString SecModel::value() const {
    auto n = [this](int i) { return QString::number(figure_.digit(i).number()); };
    return n(5) + n(4) + u':' + n(3) + n(2) + u':' + n(1) + n(0);
}

QString SecModel::shownText() const {
    auto n = [this](int i) { return QChar(figure_.digit(i).shownDigit()); };
    const QChar text[] = {n(5), n(4), u':', n(3), n(2), u':', n(1), n(0)};
    return QString(text, std::size(text));
}

// Text "12:34:56" gives the numbers 6, 5, 4, 3, 2, 1, units of seconds first. When the face
// answers a refusal with false, the write ends with nothing stored.
bool SecModel::writeStartTime(const QString& text, const QString& before) {
    const rules::StartTime checked = rules::checkStartTime(text);
    if (checked.refused && !face_.refusedWrite({rules::startTimePrompt(), QString(), false}))
        return false;
    // Compared after the check: a refused text over a held "00:00:00" counts as no change.
    const bool changed = checked.text != before;
    startTime_ = checked.text;
    std::array<std::int16_t, DigitCount> numbers{};
    for (int i = 0; i < DigitCount; ++i)
        numbers[static_cast<std::size_t>(i)] =
            rules::clockDigit(startTime_, rules::startTimePlaces[static_cast<std::size_t>(i)]);
    showNumbers(numbers);
    // Comes after the digits, since Sec emits valueChanged() from here and a slot may destroy the
    // control; no member is touched afterwards.
    face_.written(IdStartTime, changed);
    return true;
}

void SecModel::writeTrafficRoute(std::int32_t route) {
    const std::int32_t before = std::exchange(trafficRoute_, route);
    face_.written(IdTrafficRoute, route != before);
}

void SecModel::tick() {
    // True only on the wrap through midnight, such as 23:59:59 to 00:00:00 going forward.
    if (clock_.tick(trafficRoute_))
        platform::beep();
    showNumbers(clock_.counters);
}

void SecModel::writeDigit(int index, std::int16_t number) {
    const std::int16_t before = figure_.digit(index).number();
    const bool redrawn = figure_.writeDigit(index, number);
    // The two results differ: a number outside 0 to 9 changes Value but leaves the figure, so the
    // mask may be 0 with the change flag set.
    face_.digitsWritten(IdValue, redrawn ? 1u << index : 0u, number != before);
}

void SecModel::showNumbers(const std::array<std::int16_t, DigitCount>& numbers) {
    bool changed = false;
    std::uint32_t redrawn = 0;
    for (int i = 0; i < DigitCount; ++i) {
        const std::int16_t n = numbers[static_cast<std::size_t>(i)];
        // Must read the old number before writeDigit() replaces it.
        changed |= figure_.digit(i).number() != n;
        // From 00:00:59 to 00:01:00 digits 0, 1 and 2 change, giving mask 7.
        if (figure_.writeDigit(i, n))
            redrawn |= 1u << i;
    }
    face_.digitsWritten(IdValue, redrawn, changed);
}

} // namespace sevlit
