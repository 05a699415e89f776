#include "numberitem.h"

namespace sevlitquick {

namespace figures = sevlit::figures;
using sevlit::NumModel;

NumItem::NumItem(QQuickItem* parent)
    : FigureItem(parent, figures::rowLayout, ButtonFace, ChangeSignals::of<NumItem, NumModel>()) {
    setFigureSize(model_.rowSize());
}

void NumItem::setValue(double number) {
    std::int32_t value = 0;
    if (!takeWhole(number, INT32_MIN, INT32_MAX, value))
        return;
    if (isConstructing()) {
        write(model_, IdValue, platform::Variant(value)); // checked by Show
        return;
    }
    if (model_.writeValue(value, NumModel::Check::Qt))
        accepted_ = value;
    flushRefusals();
}

void NumItem::digitsRebuilt(int) {
    setFigureSize(model_.rowSize());
}

// The row's figures as a person reads them: "007" is 7.
QString NumItem::accessibleValue() const {
    return model_.shownText();
}

void NumItem::show() {
    const auto& members = NumModel::members();
    for (std::int32_t id : members.showWrites())
        if (id != IdValue)
            members.rewrite(model_, id, NumModel::Check::Qt);
    const std::int32_t value = model_.value();
    if (model_.writeValue(value, NumModel::Check::Qt)) {
        accepted_ = value;
    } else if (value != accepted_) {
        // A value refused here was written while QML made the element: the old one stays.
        members.store(model_, IdValue, accepted_);
        model_.showValueInBounds();
        emit valueChanged();
    }
    flushRefusals();
}

} // namespace sevlitquick
