#include "punctitem.h"

namespace sevlitquick {

namespace figures = sevlit::figures;
using sevlit::PunctModel;

PunctItem::PunctItem(QQuickItem* parent)
    : FigureItem(parent, figures::punctLayout, sevlit::defaults::PunctColor) {
    setFigureSize(QSize(figures::punctWidth, figures::punctHeight));
}

void PunctItem::setEntries(const QString& text) {
    if (isConstructing()) {
        // Checked by Show.
        if (model_.storeEntries(text))
            emit entriesChanged();
        return;
    }
    model_.writeEntries(text, model_.entries());
    flushRefusals();
}

void PunctItem::setPunctColor(const QColor& color) {
    writeColor(model_, &PunctModel::storePunctColor, &PunctModel::writePunctColor,
               &PunctItem::punctColorChanged, color);
}

void PunctItem::setBackColor(const QColor& color) {
    model_.writeBackColor(colorOf(color));
}

void PunctItem::written(std::int32_t id, bool changed) {
    if (!changed)
        return;
    switch (id) {
    case PunctModel::IdEntries:
        emit entriesChanged();
        announceValue();
        break;
    case PunctModel::IdPunctColor:
        emit punctColorChanged();
        break;
    case PunctModel::IdBackColor:
        emit backColorChanged();
        break;
    default:
        break;
    }
}

void PunctItem::show() {
    for (std::int32_t id : PunctModel::showWrites)
        model_.rewrite(id);
    flushRefusals();
}

} // namespace sevlitquick
