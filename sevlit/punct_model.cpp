/*
 * Holds Punct's rules. A written text is looked up among the known marks, its pattern is set on
 * the figure, and the face is then asked to redraw and is told of the write. Refused text takes
 * the same path again as a dash.
 */
#include "punct_model.h"

#include "rules.h"

#include "platform/forms/color.h"

#include <utility>

namespace sevlit {

const ModelTable<PunctModel>& PunctModel::members() {
    using Rows = ModelRows<PunctModel>;
    static const ModelTable<PunctModel> table(
        {
            // The surface keeps its own colour at InitProperties.
            Rows::color<IdBackColor, nullptr, Paint::Surface>(u"BackColor", "Фоновый цвет",
                                                              ButtonFace, true),
            Rows::color<IdPunctColor, &PunctModel::punctColor_, Paint::Elements>(
                u"PunctColor", "Цвет индикатора", defaults::PunctColor),
            // Checked at the next Show, like every other write.
            Rows::value<IdEntries, &PunctModel::entries_, &PunctModel::writeEntries>(
                u"Entries", platform::VarType::String, "Значение индикатора", rules::dashText(),
                {.shows = true, .typed = true}),
        },
        saveOrder, showWrites);
    return table;
}

// Only the text starts as the dash; the figure is left as it is until Entries is written.
PunctModel::PunctModel(Figure& figure, ModelListener& face)
    : figure_(figure), face_(face), entries_(rules::dashText()) {}

Refusal PunctModel::refusal() {
    return {rules::entriesPrompt(), rules::entriesTitle(), true};
}

// The second call ends the recursion, because the dash is a known mark. Passing before along
// compares the dash with the value held before the refused text: "x" written over ":" counts as a
// change, over "-" it does not.
void PunctModel::writeEntries(const QString& text, QString before) {
    const figures::Punctuation* shape = figures::punctuationOf(text);
    if (!shape) {
        if (!face_.refusedWrite(refusal()))
            return;
        writeEntries(rules::dashText(), std::move(before));
        return;
    }
    entries_ = text;
    bool drawn = false;
    // The call stands left of ||, so that the remaining marks are still set once drawn is true.
    for (int m = 0; m < figure_.elementCount(); ++m)
        drawn = figure_.setElementVisible(m, shape->lit[static_cast<std::size_t>(m)]) || drawn;
    if (drawn)
        face_.redraw();
    // Told even when nothing was redrawn or changed; the flag carries the difference.
    face_.written(IdEntries, entries_ != before);
}

// Goes by the lit marks and not by entries_, so a stored text that has not been written to the
// figure is not named.
QString PunctModel::shownText() const {
    for (const figures::Punctuation& p : figures::punctuations) {
        bool same = true;
        for (int m = 0; m < figure_.elementCount(); ++m)
            same = same && figure_.elementVisible(m) == p.lit[static_cast<std::size_t>(m)];
        if (same)
            return QString::fromUtf16(p.name);
    }
    return {};
}

} // namespace sevlit
