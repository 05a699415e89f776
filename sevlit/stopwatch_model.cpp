#include "stopwatch_model.h"

#include "platform/forms/beep.h"

#include <utility>

namespace sevlit {

static_assert(SecModel::DigitCount == figures::clockDigitLefts.size());

SecModel::SecModel(Figure& figure, ModelListener& face)
    : figure_(figure), face_(face), startTime_(rules::zeroTime()) {
    figure_.useDigitStorage(digits_);
    for (int i = 0; i < DigitCount; ++i)
        figure_.addDigit(figures::Digit());
}

QString SecModel::value() const {
    auto n = [this](int i) { return QString::number(figure_.digit(i).number()); };
    return n(5) + n(4) + u':' + n(3) + n(2) + u':' + n(1) + n(0);
}

QString SecModel::shownText() const {
    auto n = [this](int i) { return QChar(figure_.digit(i).shownDigit()); };
    const QChar text[] = {n(5), n(4), u':', n(3), n(2), u':', n(1), n(0)};
    return QString(text, std::size(text));
}

void SecModel::writeSecColor(platform::Color color) {
    const platform::Color before = secColor_;
    secColor_ = color;
    for (int i = 0; i < DigitCount; ++i)
        figure_.setDigitColors(i, color, figure_.digit(i).backColorValue());
    figure_.setElementColor(color); // the colon dots
    face_.redraw();
    face_.written(IdSecColor, colorChanged(before, color));
}

void SecModel::writeBackColor(platform::Color color) {
    const platform::Color before = backColor_;
    backColor_ = color;
    for (int i = 0; i < DigitCount; ++i)
        figure_.setDigitColors(i, figure_.digit(i).indColorValue(), color);
    figure_.setSurfaceColor(color); // the gaps
    face_.redraw();
    face_.written(IdBackColor, colorChanged(before, color));
}

bool SecModel::writeStartTime(const QString& text, const QString& before) {
    const rules::StartTime checked = rules::checkStartTime(text);
    if (checked.refused && !face_.refusedWrite({rules::startTimePrompt(), QString(), false}))
        return false;
    const bool changed = checked.text != before;
    startTime_ = checked.text;
    std::array<std::int16_t, DigitCount> numbers{};
    for (int i = 0; i < DigitCount; ++i)
        numbers[static_cast<std::size_t>(i)] =
            rules::clockDigit(startTime_, rules::startTimePlaces[static_cast<std::size_t>(i)]);
    showNumbers(numbers);
    face_.written(IdStartTime, changed);
    return true;
}

void SecModel::writeTrafficRoute(std::int32_t route) {
    const std::int32_t before = std::exchange(trafficRoute_, route);
    face_.written(IdTrafficRoute, route != before);
}

bool SecModel::rewrite(std::int32_t id) {
    switch (id) {
    case IdSecColor:
        writeSecColor(secColor_);
        break;
    case IdBackColor:
        writeBackColor(backColor_);
        break;
    case IdStartTime:
        return writeStartTime(startTime_);
    case IdTrafficRoute:
        writeTrafficRoute(trafficRoute_);
        break;
    default:
        break;
    }
    return true;
}

void SecModel::tick() {
    if (clock_.tick(trafficRoute_))
        platform::beep();
    showNumbers(clock_.counters);
}

void SecModel::writeDigit(int index, std::int16_t number) {
    const std::int16_t before = figure_.digit(index).number();
    const bool redrawn = figure_.writeDigit(index, number);
    face_.digitsWritten(IdValue, redrawn ? 1u << index : 0u, number != before);
}

void SecModel::showNumbers(const std::array<std::int16_t, DigitCount>& numbers) {
    bool changed = false;
    std::uint32_t redrawn = 0;
    for (int i = 0; i < DigitCount; ++i) {
        const std::int16_t n = numbers[static_cast<std::size_t>(i)];
        changed |= figure_.digit(i).number() != n;
        if (figure_.writeDigit(i, n))
            redrawn |= 1u << i;
    }
    face_.digitsWritten(IdValue, redrawn, changed);
}

bool SecModel::storeSecColor(platform::Color color) {
    return colorChanged(std::exchange(secColor_, color), color);
}

bool SecModel::storeBackColor(platform::Color color) {
    return colorChanged(std::exchange(backColor_, color), color);
}

bool SecModel::storeStartTime(const QString& text) {
    return std::exchange(startTime_, text) != text;
}

bool SecModel::storeTrafficRoute(std::int32_t route) {
    return std::exchange(trafficRoute_, route) != route;
}

} // namespace sevlit
