/*
 * Gives the mark its fixed size and, at Show, writes its stored members again through the model's
 * checks.
 */
#include "punctitem.h"

namespace sevlitquick {

namespace figures = sevlit::figures;
using sevlit::PunctModel;

PunctItem::PunctItem(QQuickItem* parent)
    : FigureItem(parent, figures::punctLayout, sevlit::defaults::PunctColor,
                 ChangeSignals::of<PunctItem, PunctModel>()) {
    setFigureSize(QSize(figures::punctWidth, figures::punctHeight));
}

void PunctItem::show() {
    for (std::int32_t id : PunctModel::members().showWrites())
        PunctModel::members().rewrite(model_, id, sevlit::Check::Qt);
    // Emitted only after the loop, so a handler of refused() reads the fallback already in place.
    flushRefusals();
}

} // namespace sevlitquick
