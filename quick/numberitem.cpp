#include "numberitem.h"

#include "sevlit/rules.h"

#include <algorithm>

namespace sevlitquick {

namespace figures = sevlit::figures;
namespace rules = sevlit::rules;

namespace {

QSize rowSize(int count) {
    return {figures::rowWidth(count), figures::digitHeight};
}

} // namespace

NumItem::NumItem(QQuickItem* parent)
    : FigureItem(parent, figures::rowLayout, sevlit::defaults::NumColor) {
    // Digit 0 as it is made: all seven segments lit in the creation blue.
    addDigitCell(sevlit::figures::Digit::NewSegmentColor);
    setFigureSize(rowSize(0));
}

void NumItem::setMax(double number) {
    std::int32_t value = 0;
    if (!takeInt32(number, value))
        return;
    if (isConstructing()) {
        if (value != max_) {
            max_ = value;
            emit maxChanged();
        }
        return;
    }
    writeMax(value);
}

void NumItem::writeMax(std::int32_t value) {
    const bool change = value != max_;
    max_ = value;
    // Digit 0 stays; the others are made anew, looking like the row they join (a zero in
    // digit 0's colours) until the next writes of value and the colours.
    removeCellsFrom(FirstDigit + 1);
    digitCount_ = rules::rowLength(value);
    const sevlit::figures::Digit first = figure().digit(0);
    for (int i = 1; i < digitCount_; ++i) {
        sevlit::figures::Digit d;
        d.setColors(first.indColorValue(), first.backColorValue());
        d.write(0);
        figure().addDigit(d);
    }
    changed();
    setFigureSize(rowSize(digitCount_));
    showValueInBounds();
    if (change)
        emit maxChanged();
}

void NumItem::setMin(double number) {
    std::int32_t value = 0;
    if (!takeInt32(number, value))
        return;
    if (isConstructing()) {
        if (value != min_) {
            min_ = value;
            emit minChanged();
        }
        return;
    }
    writeMin(value);
}

void NumItem::writeMin(std::int32_t value) {
    const bool change = value != min_;
    min_ = value;
    showValueInBounds();
    if (change)
        emit minChanged();
}

void NumItem::setValue(double number) {
    std::int32_t value = 0;
    if (!takeInt32(number, value))
        return;
    if (isConstructing()) {
        // Checked by Show, against the bounds as they are then.
        if (value != value_) {
            value_ = value;
            emit valueChanged();
        }
        return;
    }
    writeValue(value);
}

bool NumItem::writeValue(std::int32_t value) {
    if (const QString refusal = rules::qtValueRefusal(value, min_, max_, digitCount_);
        !refusal.isEmpty()) {
        emit refused(refusal);
        return false;
    }
    const bool change = value != value_;
    value_ = value;
    accepted_ = value;
    spread(value);
    if (change) {
        emit valueChanged();
        announceValue();
    }
    return true;
}

// The digits' numbers by the row's rule, for a value that fits the row (the writes refuse one
// that does not, so nothing is thrown into QML's property system).
void NumItem::spread(std::int32_t value) {
    rules::spreadValue(value, digitCount_,
                       [this](int i, std::int16_t number) { showDigit(FirstDigit + i, number); });
}

// After a write of max or min: a value within the bounds, that fits the row, is what the row
// shows; one outside them stays unshown, for the next Show to refuse.
void NumItem::showValueInBounds() {
    if (rules::valueRefusal(value_, min_, max_).isEmpty() &&
        rules::valueFitsRow(value_, digitCount_))
        spread(value_);
}

void NumItem::setNumColor(const QColor& color) {
    writeNumColor(colorOf(color));
}

void NumItem::writeNumColor(Color color) {
    const bool change = color != numColor_;
    numColor_ = color;
    if (!isConstructing())
        for (int i = 0; i < digitCount_; ++i)
            setElementsColor(FirstDigit + i, color);
    if (change)
        emit numColorChanged();
}

void NumItem::setBackColor(const QColor& color) {
    writeBackColor(colorOf(color));
}

void NumItem::writeBackColor(Color color) {
    const bool change = color != backColor_;
    backColor_ = color;
    if (!isConstructing()) {
        for (int i = 0; i < digitCount_; ++i)
            figure().setDigitColors(i, figure().digit(i).indColorValue(), color);
        // The surface shows in the gaps between the digits.
        figure().setSurfaceColor(color);
        changed();
    }
    if (change)
        emit backColorChanged();
}

// The row's figures as a person reads them: "007" is 7.
QString NumItem::accessibleValue() const {
    QString figures;
    for (int i = 0; i < std::max(digitCount_, 1); ++i)
        figures += shownDigit(FirstDigit + i);
    qsizetype lead = 0;
    while (lead < figures.size() - 1 && figures.at(lead) == u'0')
        ++lead;
    return figures.mid(lead);
}

void NumItem::show() {
    writeMax(max_);
    writeMin(min_);
    writeNumColor(numColor_);
    writeBackColor(backColor_);
    if (!writeValue(value_) && value_ != accepted_) {
        // A value refused here was written while QML made the element: the old one stays.
        value_ = accepted_;
        showValueInBounds();
        emit valueChanged();
    }
}

} // namespace sevlitquick
