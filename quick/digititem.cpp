#include "digititem.h"

namespace sevlitquick {

using sevlit::IndModel;

IndItem::IndItem(QQuickItem* parent)
    : FigureItem(parent, sevlit::figures::indLayout, sevlit::defaults::IndColor,
                 ChangeSignals::of<IndItem, IndModel>()) {
    setFigureSize(QSize(sevlit::figures::digitWidth, sevlit::figures::digitHeight));
}

QString IndItem::accessibleValue() const {
    // Until a number of 0 to 9 comes, all seven segments are lit: an 8.
    return model_.shownText();
}

void IndItem::show() {
    const int before = model_.shownDigit();
    for (std::int32_t id : IndModel::members().showWrites())
        IndModel::members().rewrite(model_, id, sevlit::Check::Qt);
    // A number stored while QML made the element is shown now, though its write changes nothing.
    if (model_.shownDigit() != before)
        announceValue();
}

} // namespace sevlitquick
