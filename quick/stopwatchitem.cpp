#include "stopwatchitem.h"

#include "sevlit/figures.h"

namespace sevlitquick {

namespace figures = sevlit::figures;
using sevlit::SecModel;

SecItem::SecItem(QQuickItem* parent)
    : FigureItem(parent, figures::clockLayout, sevlit::defaults::DotColor), timer1_(this) {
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
    const bool change = on != timer1_.isEnabled();
    timer1_.setEnabled(on);
    if (change)
        emit secOnChanged();
}

void SecItem::setSecColor(const QColor& color) {
    writeColor(model_, &SecModel::storeSecColor, &SecModel::writeSecColor,
               &SecItem::secColorChanged, color);
}

void SecItem::setBackColor(const QColor& color) {
    writeColor(model_, &SecModel::storeBackColor, &SecModel::writeBackColor,
               &SecItem::backColorChanged, color);
}

void SecItem::setStartTime(const QString& text) {
    if (isConstructing()) {
        // Checked by Show.
        if (model_.storeStartTime(text))
            emit startTimeChanged();
        return;
    }
    model_.writeStartTime(text);
    // After "00:00:00" is in place, so that a handler of refused() reads it.
    flushRefusals();
}

void SecItem::setTrafficRoute(constTraffic route) {
    writeTrafficRoute(route);
}

void SecItem::setTrafficRoute(double route) {
    if (std::int32_t taken = 0; takeInt32(route, taken))
        writeTrafficRoute(taken);
}

void SecItem::writeTrafficRoute(std::int32_t route) {
    model_.writeTrafficRoute(route);
}

void SecItem::written(std::int32_t id, bool changed) {
    if (!changed)
        return;
    switch (id) {
    case SecModel::IdValue:
        emit valueChanged();
        announceValue();
        break;
    case SecModel::IdSecColor:
        emit secColorChanged();
        break;
    case SecModel::IdBackColor:
        emit backColorChanged();
        break;
    case SecModel::IdStartTime:
        emit startTimeChanged();
        break;
    case SecModel::IdTrafficRoute:
        emit trafficRouteChanged();
        break;
    default:
        break;
    }
}

// hh:mm:ss as the figures show it.
QString SecItem::accessibleValue() const {
    return model_.shownText();
}

void SecItem::show() {
    for (std::int32_t id : SecModel::showWrites)
        model_.rewrite(id);
    model_.startCounting();
    flushRefusals();
}

} // namespace sevlitquick
