#include "numberitem.h"

namespace sevlitquick {

namespace figures = sevlit::figures;
using sevlit::NumModel;

NumItem::NumItem(QQuickItem* parent)
    : FigureItem(parent, figures::rowLayout, sevlit::defaults::NumColor) {
    setFigureSize(model_.rowSize());
}

void NumItem::setMax(double number) {
    std::int32_t value = 0;
    if (!takeInt32(number, value))
        return;
    if (isConstructing()) {
        if (model_.storeMax(value))
            emit maxChanged();
        return;
    }
    model_.writeMax(value);
}

void NumItem::setMin(double number) {
    std::int32_t value = 0;
    if (!takeInt32(number, value))
        return;
    if (isConstructing()) {
        if (model_.storeMin(value))
            emit minChanged();
        return;
    }
    model_.writeMin(value);
}

void NumItem::setValue(double number) {
    std::int32_t value = 0;
    if (!takeInt32(number, value))
        return;
    if (isConstructing()) {
        // Checked by Show, against the bounds as they are then.
        if (model_.storeValue(value))
            emit valueChanged();
        return;
    }
    if (model_.writeValue(value, NumModel::Check::Qt))
        accepted_ = value;
    flushRefusals();
}

void NumItem::setNumColor(const QColor& color) {
    writeColor(model_, &NumModel::storeNumColor, &NumModel::writeNumColor,
               &NumItem::numColorChanged, color);
}

void NumItem::setBackColor(const QColor& color) {
    writeColor(model_, &NumModel::storeBackColor, &NumModel::writeBackColor,
               &NumItem::backColorChanged, color);
}

void NumItem::written(std::int32_t id, bool changed) {
    if (!changed)
        return;
    switch (id) {
    case NumModel::IdMax:
        emit maxChanged();
        break;
    case NumModel::IdMin:
        emit minChanged();
        break;
    case NumModel::IdValue:
        emit valueChanged();
        announceValue();
        break;
    case NumModel::IdNumColor:
        emit numColorChanged();
        break;
    case NumModel::IdBackColor:
        emit backColorChanged();
        break;
    default:
        break;
    }
}

void NumItem::digitsRebuilt(int) {
    setFigureSize(model_.rowSize());
}

// The row's figures as a person reads them: "007" is 7.
QString NumItem::accessibleValue() const {
    return model_.shownText();
}

void NumItem::show() {
    for (std::int32_t id : NumModel::showWrites)
        if (id != NumModel::IdValue)
            model_.rewrite(id, NumModel::Check::Qt);
    const std::int32_t value = model_.value();
    if (model_.writeValue(value, NumModel::Check::Qt)) {
        accepted_ = value;
    } else if (value != accepted_) {
        // A value refused here was written while QML made the element: the old one stays.
        model_.storeValue(accepted_);
        model_.showValueInBounds();
        emit valueChanged();
    }
    flushRefusals();
}

} // namespace sevlitquick
