#include "number_model.h"

#include "rules.h"

#include <algorithm>

namespace sevlit {

const ModelTable<NumModel>& NumModel::members() {
    using Rows = ModelRows<NumModel>;
    using platform::VarType;
    static const ModelTable<NumModel> table(
        {
            Rows::color<IdBackColor, &NumModel::backColor_, Paint::Backs | Paint::Surface>(
                u"BackColor",
                "Returns/sets the background color used to display text and graphics in an "
                "object.",
                ButtonFace),
            Rows::color<IdNumColor, &NumModel::numColor_, Paint::Segments>(
                u"NumColor", "Цвет индикатора", defaults::NumColor),
            Rows::value<IdMin, &NumModel::min_, &NumModel::writeMin>(
                u"Min", VarType::Int32, "Минимально допустимое значение", std::int32_t(0)),
            Rows::value<IdMax, &NumModel::max_, &NumModel::writeMax>(
                u"Max", VarType::Int32, "Максимально допустимое значение", defaults::NumMax),
            Rows::value<IdValue, &NumModel::value_, &NumModel::writeValue>(
                u"Value", VarType::Int32, "Текущее значение", std::int32_t(0), {.shows = true}),
        },
        saveOrder, showWrites);
    return table;
}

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
