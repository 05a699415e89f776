#include "digit_model.h"

namespace sevlit {

void IndModel::writeNumber(std::int16_t value) {
    const std::int16_t before = number_;
    number_ = value;
    if (value >= 0 && value <= 9) {
        bool drawn = false;
        for (int s = 0; s < figure_.elementCount(); ++s)
            drawn = figure_.setElementVisible(s, figures::segmentLit(value, s)) || drawn;
        if (drawn)
            face_.redraw();
    }
    face_.written(IdNumber, number_ != before);
}

void IndModel::writeIndColor(platform::Color color) {
    const platform::Color before = indColor_;
    indColor_ = color;
    figure_.setElementColor(color);
    face_.redraw();
    face_.written(IdIndColor, colorChanged(before, color));
}

void IndModel::writeBackColor(platform::Color color) {
    const platform::Color before = figure_.surfaceColor();
    figure_.setSurfaceColor(color);
    face_.redraw();
    face_.written(IdBackColor, colorChanged(before, color));
}

void IndModel::rewrite(std::int32_t id) {
    switch (id) {
    case IdNumber:
        writeNumber(number_);
        break;
    case IdIndColor:
        writeIndColor(indColor_);
        break;
    case IdBackColor:
        writeBackColor(backColor());
        break;
    default:
        break;
    }
}

bool IndModel::storeNumber(std::int16_t value) {
    const bool changed = value != number_;
    number_ = value;
    return changed;
}

bool IndModel::storeIndColor(platform::Color color) {
    const bool changed = colorChanged(indColor_, color);
    indColor_ = color;
    return changed;
}

} // namespace sevlit
