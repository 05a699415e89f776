#include "punct_model.h"

#include "rules.h"

#include "platform/forms/color.h"

#include <utility>

namespace sevlit {

PunctModel::PunctModel(Figure& figure, ModelListener& face)
    : figure_(figure), face_(face), entries_(rules::dashText()) {}

Refusal PunctModel::refusal() {
    return {rules::entriesPrompt(), rules::entriesTitle(), true};
}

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
    for (int m = 0; m < figure_.elementCount(); ++m)
        drawn = figure_.setElementVisible(m, shape->lit[static_cast<std::size_t>(m)]) || drawn;
    if (drawn)
        face_.redraw();
    face_.written(IdEntries, entries_ != before);
}

void PunctModel::writePunctColor(platform::Color color) {
    const platform::Color before = punctColor_;
    punctColor_ = color;
    figure_.setElementColor(color);
    face_.redraw();
    face_.written(IdPunctColor, colorChanged(before, color));
}

void PunctModel::writeBackColor(platform::Color color) {
    const platform::Color before = figure_.surfaceColor();
    figure_.setSurfaceColor(color);
    face_.redraw();
    face_.written(IdBackColor, colorChanged(before, color));
}

void PunctModel::rewrite(std::int32_t id) {
    switch (id) {
    case IdEntries:
        writeEntries(QString(entries_), entries_);
        break;
    case IdPunctColor:
        writePunctColor(punctColor_);
        break;
    case IdBackColor:
        writeBackColor(backColor());
        break;
    default:
        break;
    }
}

bool PunctModel::storeEntries(const QString& text) {
    const bool changed = text != entries_;
    entries_ = text;
    return changed;
}

bool PunctModel::storePunctColor(platform::Color color) {
    const bool changed = colorChanged(punctColor_, color);
    punctColor_ = color;
    return changed;
}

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
