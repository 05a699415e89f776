#include "digititem.h"

#include <cmath>
#include <limits>

namespace sevlitquick {

using sevlit::IndModel;

IndItem::IndItem(QQuickItem* parent)
    : FigureItem(parent, sevlit::figures::indLayout, sevlit::defaults::IndColor) {
    setFigureSize(QSize(sevlit::figures::digitWidth, sevlit::figures::digitHeight));
}

void IndItem::setNumber(double number) {
    constexpr auto min = std::numeric_limits<std::int16_t>::min();
    constexpr auto max = std::numeric_limits<std::int16_t>::max();
    const double whole = std::trunc(number);
    if (!(whole >= min && whole <= max)) { // NaN too
        refuseNumber(number, min, max);
        return;
    }
    const auto value = static_cast<std::int16_t>(whole);
    if (isConstructing()) {
        if (model_.storeNumber(value))
            emit numberChanged();
        return;
    }
    const int before = model_.shownDigit();
    model_.writeNumber(value);
    if (model_.shownDigit() != before)
        announceValue();
}

void IndItem::setIndColor(const QColor& color) {
    writeColor(model_, &IndModel::storeIndColor, &IndModel::writeIndColor,
               &IndItem::indColorChanged, color);
}

void IndItem::setBackColor(const QColor& color) {
    model_.writeBackColor(colorOf(color));
}

void IndItem::written(std::int32_t id, bool changed) {
    if (!changed)
        return;
    switch (id) {
    case IndModel::IdNumber:
        emit numberChanged();
        break;
    case IndModel::IdIndColor:
        emit indColorChanged();
        break;
    case IndModel::IdBackColor:
        emit backColorChanged();
        break;
    default:
        break;
    }
}

QString IndItem::accessibleValue() const {
    // Until a number of 0 to 9 comes, all seven segments are lit: an 8.
    return model_.shownText();
}

void IndItem::show() {
    const int before = model_.shownDigit();
    for (std::int32_t id : IndModel::showWrites)
        model_.rewrite(id);
    if (model_.shownDigit() != before)
        announceValue();
}

} // namespace sevlitquick
