#include "number_model.h"

#include "rules.h"

#include <algorithm>

namespace sevlit {

NumModel::NumModel(Figure& figure, ModelListener& face) : figure_(figure), face_(face) {
    figure_.addDigit(figures::Digit()); // digit 0, as a new Ind: an 8 in blue on the button face
}

QSize NumModel::rowSize() const {
    return {figures::rowWidth(digitCount_), figures::digitHeight};
}

void NumModel::writeMax(std::int32_t value) {
    const std::int32_t before = max_;
    max_ = value;
    // Digit 0 stays; the others are made anew, looking like the row they join (a zero in digit
    // 0's colours, not a creation-blue 8) until the next writes of Value and the colours.
    figure_.keepDigits(1);
    digitCount_ = static_cast<std::int16_t>(rules::rowLength(value));
    figure_.reserveDigits(digitCount_);
    const figures::Digit first = figure_.digit(0);
    for (int i = 1; i < digitCount_; ++i) {
        figures::Digit d;
        d.setColors(first.indColorValue(), first.backColorValue());
        d.write(0);
        figure_.addDigit(d);
    }
    figure_.setSize(rowSize());
    face_.digitsRebuilt(1);
    face_.redraw();
    showValueInBounds();
    face_.written(IdMax, max_ != before);
}

void NumModel::writeMin(std::int32_t value) {
    const std::int32_t before = min_;
    min_ = value;
    showValueInBounds();
    face_.written(IdMin, min_ != before);
}

bool NumModel::writeValue(std::int32_t value, Check check) {
    // Within the bounds, a value of 0 or more fits the row: no refusal to ask the rules for.
    if (value < 0 || value < min_ || value > max_) {
        const QString refusal = check == Check::Qt
                                    ? rules::qtValueRefusal(value, min_, max_, digitCount_)
                                    : rules::valueRefusal(value, min_, max_);
        if (!refusal.isEmpty()) {
            if (face_.refusedWrite({refusal, QString(), false}))
                face_.written(IdValue, false);
            return false;
        }
    }
    const std::int32_t before = value_;
    value_ = value;
    spread(value); // may throw: after the digits to its left, before the notification
    face_.written(IdValue, value_ != before);
    return true;
}

void NumModel::spread(std::int32_t value) {
    rules::spreadValue(value, digitCount_,
                       [this](int i, std::int16_t number) { writeDigit(i, number); });
}

void NumModel::writeDigit(int index, std::int16_t number) {
    if (figure_.writeDigit(index, number))
        face_.redrawDigit(index);
}

void NumModel::showValueInBounds() {
    if (rules::valueRefusal(value_, min_, max_).isEmpty() &&
        rules::valueFitsRow(value_, digitCount_))
        spread(value_);
}

void NumModel::writeNumColor(platform::Color color) {
    const platform::Color before = numColor_;
    numColor_ = color;
    for (int i = 0; i < digitCount_; ++i) {
        figure_.setDigitColors(i, color, figure_.digit(i).backColorValue());
        face_.redrawDigit(i);
    }
    face_.written(IdNumColor, colorChanged(before, color));
}

void NumModel::writeBackColor(platform::Color color) {
    const platform::Color before = backColor_;
    backColor_ = color;
    for (int i = 0; i < digitCount_; ++i)
        figure_.setDigitColors(i, figure_.digit(i).indColorValue(), color);
    // The surface shows in the gaps between the digits.
    figure_.setSurfaceColor(color);
    face_.redraw();
    face_.written(IdBackColor, colorChanged(before, color));
}

void NumModel::rewrite(std::int32_t id, Check check) {
    switch (id) {
    case IdValue:
        writeValue(value_, check);
        break;
    case IdMax:
        writeMax(max_);
        break;
    case IdMin:
        writeMin(min_);
        break;
    case IdNumColor:
        writeNumColor(numColor_);
        break;
    case IdBackColor:
        writeBackColor(backColor_);
        break;
    default:
        break;
    }
}

bool NumModel::storeValue(std::int32_t value) {
    return std::exchange(value_, value) != value;
}

bool NumModel::storeMax(std::int32_t value) {
    return std::exchange(max_, value) != value;
}

bool NumModel::storeMin(std::int32_t value) {
    return std::exchange(min_, value) != value;
}

bool NumModel::storeNumColor(platform::Color color) {
    return colorChanged(std::exchange(numColor_, color), color);
}

bool NumModel::storeBackColor(platform::Color color) {
    return colorChanged(std::exchange(backColor_, color), color);
}

QString NumModel::shownText() const {
    QString shown;
    for (int i = 0; i < std::max<int>(digitCount_, 1); ++i)
        shown += QChar(figure_.digit(i).shownDigit());
    const qsizetype zeros = shown.size() - 1;
    qsizetype lead = 0;
    while (lead < zeros && shown.at(lead) == u'0')
        ++lead;
    return shown.mid(lead);
}

} // namespace sevlit
