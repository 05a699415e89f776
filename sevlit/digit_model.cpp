/*
 * Keeps a digit's number and segment colour and turns a number into lit segments. The table binds
 * member ids to this state, and writeNumber, the write behind Number, stores and draws before it
 * tells the face.
 */
#include "digit_model.h"

#include "rules.h"

namespace sevlit {

const ModelTable<IndModel>& IndModel::members() {
    using Rows = ModelRows<IndModel>;
    static const ModelTable<IndModel> table(
        {
            // The surface keeps its own colour at InitProperties.
            Rows::color<IdBackColor, nullptr, Paint::Surface>(u"BackColor", "Фоновый цвет",
                                                              ButtonFace, true),
            Rows::color<IdIndColor, &IndModel::indColor_, Paint::Elements>(
                u"IndColor", "Цвет индикатора", defaults::IndColor),
            Rows::value<IdNumber, &IndModel::number_, &IndModel::writeNumber>(
                u"Number", platform::VarType::Int16, "Число, высвечиваемое индикатором",
                std::int16_t(0), {.shows = true}),
        },
        saveOrder, showWrites);
    return table;
}

void IndModel::writeNumber(std::int32_t wide) {
    // Tested on 32 bits before narrowing: a cast of 100000 would yield -31072.
    if (wide < INT16_MIN || wide > INT16_MAX) {
        // Refused as Num refuses a value: nothing stored, the face told.
        if (face_.refusedWrite({rules::rangeRefusal(QString::number(wide), INT16_MIN, INT16_MAX),
                                QString(), false}))
            face_.written(IdNumber, false);
        return;
    }
    const auto value = static_cast<std::int16_t>(wide);
    const std::int16_t before = number_;
    number_ = value;
    if (value >= 0 && value <= 9) {
        bool drawn = false;
        // setElementVisible stands left of || so that it runs for each segment; on the right, the
        // first change would skip the rest.
        for (int s = 0; s < figure_.elementCount(); ++s)
            drawn = figure_.setElementVisible(s, figures::segmentLit(value, s)) || drawn;
        if (drawn)
            face_.redraw();
    }
    // Compares numbers, not pictures: 12 after 5 counts as changed though the figure still shows
    // 5.
    face_.written(IdNumber, number_ != before);
}

} // namespace sevlit
