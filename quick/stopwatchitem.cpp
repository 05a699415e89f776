/*
 * Drives the clock's model from a timer: each timeout ticks the model, and Show rewrites the
 * stored members before it starts the counters.
 */
#include "stopwatchitem.h"

#include "sevlit/figures.h"

namespace sevlitquick {

namespace figures = sevlit::figures;
using sevlit::SecModel;

SecItem::SecItem(QQuickItem* parent)
    : FigureItem(parent, figures::clockLayout, sevlit::defaults::DotColor,
                 ChangeSignals::of<SecItem, SecModel>()),
      timer1_(this) {
    // The colon dots raise no mouse events (the layout says so).
    setFigureSize(QSize(figures::clockWidth, figures::clockHeight));

    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setInterval(sevlit::defaults::TickInterval);
    timer1_.onTimer = [this] { model_.tick(); };
}

SecItem::~SecItem() {
    timer1_.setEnabled(false);
}

void SecItem::setSecOn(bool on) {
    // Read before the switch, since afterwards a repeated write could not be told from a change.
    const bool change = on != timer1_.isEnabled();
    timer1_.setEnabled(on);
    if (change)
        emit secOnChanged();
}

// hh:mm:ss as the figures show it.
QString SecItem::accessibleValue() const {
    return model_.shownText();
}

void SecItem::show() {
    for (std::int32_t id : SecModel::members().showWrites())
        SecModel::members().rewrite(model_, id, sevlit::Check::Qt);
    // Follows the rewrites, so the counters start from a checked time, or from "00:00:00" where
    // the text was refused.
    model_.startCounting();
    flushRefusals();
}

} // namespace sevlitquick
