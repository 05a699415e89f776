#include "digititem.h"

#include <cmath>
#include <limits>

namespace sevlitquick {

IndItem::IndItem(QQuickItem* parent)
    : FigureItem(parent, sevlit::figures::indLayout, sevlit::defaults::IndColor),
      indColor_(sevlit::defaults::IndColor) {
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
    writeNumber(static_cast<std::int16_t>(whole));
}

void IndItem::writeNumber(std::int16_t value) {
    const bool change = value != number_;
    const QChar before = shownDigit(0);
    number_ = value;
    if (!isConstructing())
        showDigit(0, value);
    if (change)
        emit numberChanged();
    if (shownDigit(0) != before)
        announceValue();
}

void IndItem::setIndColor(const QColor& color) {
    writeIndColor(colorOf(color));
}

void IndItem::writeIndColor(Color color) {
    const bool change = color != indColor_;
    indColor_ = color;
    if (!isConstructing())
        setElementsColor(0, color);
    if (change)
        emit indColorChanged();
}

void IndItem::setBackColor(const QColor& color) {
    writeBackColor(colorOf(color));
}

void IndItem::writeBackColor(Color color) {
    const bool change = color != backColor_;
    backColor_ = color;
    setCellsBack(color);
    if (change)
        emit backColorChanged();
}

QString IndItem::accessibleValue() const {
    // Until a number of 0 to 9 comes, all seven segments are lit: an 8.
    return QString(shownDigit(0));
}

void IndItem::show() {
    writeIndColor(indColor_);
    writeNumber(number_);
}

} // namespace sevlitquick
